#include "engine/physics/ContactTracker.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxy.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace wisp {
namespace {
// Orders pairs as (smaller id, larger id) compared as signed numbers.
uint64_t PairKey(int32_t a, int32_t b) {
    return (uint64_t(uint32_t(a) ^ 0x80000000u) << 32) | (uint32_t(b) ^ 0x80000000u);
}
} // namespace

void ContactTracker::Update(btDispatcher& dispatcher, std::vector<Event>& out) {
    _next.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const auto* pa = static_cast<const PhysicsProxy*>(m->getBody0()->getUserPointer());
        const auto* pb = static_cast<const PhysicsProxy*>(m->getBody1()->getUserPointer());
        if (!pa || !pb) continue;
        bool trigger = pa->trigger || pb->trigger;
        float threshold = trigger ? 0.0f : kContactOffset;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > threshold) continue;
            Collider* ca = pa->ColliderAt(pt.m_index0);
            Collider* cb = pb->ColliderAt(pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            Vec3 normalOnB = bt::ToGlm(pt.m_normalWorldOnB);
            if (ca->GetInstanceID() > cb->GetInstanceID()) {
                std::swap(ca, cb);
                normalOnB = -normalOnB;
            }
            _next.push_back({PairKey(ca->GetInstanceID(), cb->GetInstanceID()), ca->GetInstanceID(),
                             cb->GetInstanceID(), trigger, ca, cb, bt::ToGlm(pt.getPositionWorldOnB()), normalOnB});
        }
    }
    // Several points per pair: keep the first of each.
    std::stable_sort(_next.begin(), _next.end());
    _next.erase(std::unique(_next.begin(), _next.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                _next.end());

    // Merge the sorted lists: keys only in _current ended, keys only in _next began.
    _began.clear();
    size_t i = 0, j = 0;
    while (i < _current.size() || j < _next.size()) {
        if (j == _next.size() || (i < _current.size() && _current[i].key < _next[j].key)) {
            const Pair& p = _current[i++];
            if (p.trigger) out.push_back({Event::Kind::TriggerExit, p.key, p.a, p.b, p.point, p.normalOnB});
        } else if (i == _current.size() || _next[j].key < _current[i].key) {
            _began.push_back(j++);
        } else {
            ++i;
            ++j;
        }
    }
    for (size_t k : _began) {
        const Pair& p = _next[k];
        out.push_back({p.trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, p.key, p.a, p.b, p.point,
                       p.normalOnB});
    }
    _current.swap(_next);
}

void ContactTracker::Forget(const Collider& collider) {
    int32_t id = collider.GetInstanceID();
    std::erase_if(_current, [id](const Pair& p) { return p.idA == id || p.idB == id; });
}

} // namespace wisp
