/*
 * Compares the collider pairs touching after this step with those kept from the previous one and
 * reports the difference as events. Update scans the manifolds into _next, sorts it and removes
 * duplicates, then merges it with the equally sorted _current into _merged, which becomes the new
 * _current. Forget and Release edit _current between updates, when colliders or Bullet objects go
 * away.
 */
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
    // Flipping the sign bit makes unsigned order match signed order: -1 becomes 0x7FFFFFFF and 1
    // becomes 0x80000001, so -1 still sorts first.
    return (uint64_t(uint32_t(a) ^ 0x80000000u) << 32) | (uint32_t(b) ^ 0x80000000u);
}
} // namespace

// A released object is null here, so its pair no longer counts as asleep and must be found in the
// manifolds again to survive.
bool ContactTracker::Asleep(const Pair& p) {
    return p.objectA && p.objectB && !p.objectA->isActive() && !p.objectB->isActive();
}

void ContactTracker::Update(btDispatcher& dispatcher, std::vector<Event>& out) {
    _next.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        // Pairs skipped because both objects sleep are not lost: the merge below carries them over
        // through Asleep.
        if (points == 0 || (!oa->isActive() && !ob->isActive())) continue;
        const auto* pa = static_cast<const PhysicsProxy*>(oa->getUserPointer());
        const auto* pb = static_cast<const PhysicsProxy*>(ob->getUserPointer());
        if (!pa || !pb) continue;
        bool trigger = pa->trigger || pb->trigger;
        // A point at distance 0.005 therefore counts for a solid pair but not for a trigger pair.
        float threshold = trigger ? 0.0f : kContactOffset;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > threshold) continue;
            Collider* ca = pa->ColliderAt(pt.m_index0);
            Collider* cb = pb->ColliderAt(pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            Vec3 normalOnB = bt::ToGlm(pt.m_normalWorldOnB);
            const btCollisionObject* first = oa;
            const btCollisionObject* second = ob;
            // The smaller id goes first, so a pair gets one key whichever way round Bullet holds
            // it. The objects swap along with the colliders, and the normal is negated to keep
            // pointing from b towards a.
            if (ca->GetInstanceID() > cb->GetInstanceID()) {
                std::swap(ca, cb);
                std::swap(first, second);
                normalOnB = -normalOnB;
            }
            _next.push_back({PairKey(ca->GetInstanceID(), cb->GetInstanceID()), uint32_t(_next.size()),
                             ca->GetInstanceID(), cb->GetInstanceID(), trigger, ca, cb, first, second,
                             bt::ToGlm(pt.getPositionWorldOnB()), normalOnB});
        }
    }
    // Several points per pair: keep the first of each (the order field keeps the sort stable
    // without the buffer a stable sort allocates).
    std::sort(_next.begin(), _next.end());
    _next.erase(std::unique(_next.begin(), _next.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                _next.end());

    // Merge by key: a pair of the last step ends unless it was seen again or still sleeps; a
    // pair seen now begins unless it was there.
    _merged.clear();
    // Exits are inserted at this moving index and entries appended, so exits precede entries, each
    // group in key order, and events already in `out` stay in front.
    size_t firstEnter = out.size();
    size_t i = 0, j = 0;
    while (i < _current.size() || j < _next.size()) {
        // With old keys {3, 5} and new keys {5, 8}, 3 ends or is carried over asleep, 5 is known
        // and 8 begins. A solid pair that ends is dropped without an event.
        if (j == _next.size() || (i < _current.size() && _current[i].key < _next[j].key)) {
            const Pair& p = _current[i++];
            if (Asleep(p))
                _merged.push_back(p);
            else if (p.trigger)
                out.insert(out.begin() + long(firstEnter++),
                           {Event::Kind::TriggerExit, p.key, p.a, p.b, p.point, p.normalOnB});
        } else {
            const Pair& p = _next[j++];
            bool known = i < _current.size() && _current[i].key == p.key;
            if (known)
                ++i;
            else
                out.push_back({p.trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, p.key, p.a, p.b,
                               p.point, p.normalOnB});
            // A known pair is stored in its new form, so its objects and contact point are those
            // of the latest scan.
            _merged.push_back(p);
        }
    }
    _current.swap(_merged);
}

void ContactTracker::Forget(const Collider& collider) {
    int32_t id = collider.GetInstanceID();
    std::erase_if(_current, [id](const Pair& p) { return p.idA == id || p.idB == id; });
}

// Keeps the pair, unlike Forget: if the colliders still touch through a new object, the key is
// known and no second enter event is sent.
void ContactTracker::Release(const btCollisionObject* object) {
    for (Pair& p : _current) {
        if (p.objectA == object) p.objectA = nullptr;
        if (p.objectB == object) p.objectB = nullptr;
    }
}

} // namespace wisp
