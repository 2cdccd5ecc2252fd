#include "engine/physics/NearPairs.h"

#include "engine/physics/BoxDistance.h"

#include <btBulletCollisionCommon.h>

namespace wisp {
namespace {

// Margin over the contact distance: far above Bullet's rounding in the test it stands for.
constexpr btScalar kApartSlack = 0.01f;

const btCollisionShape* OnlyChild(const btCollisionShape* shape, btTransform& local) {
    if (!shape->isCompound()) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (compound->getNumChildShapes() != 1 || compound->getDynamicAabbTree()) return nullptr;
    local = compound->getChildTransform(0);
    return compound->getChildShape(0);
}

// Whether processing the pair would leave everything as it is: the runner's sphere is in
// the box's bounds (so Bullet keeps its per-child test), that test already keeps a contact
// list, the list is empty, and the sphere is farther from the box than a contact reaches.
bool LeftAsItIs(const btBroadphasePair& pair) {
    if (!pair.m_algorithm) return false;
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (b->getCollisionShape()->isCompound()) std::swap(a, b);
    if (b->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    btTransform local;
    const btCollisionShape* child = OnlyChild(a->getCollisionShape(), local);
    if (!child || child->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;

    // Kept between calls: a fresh array would allocate for every pair at every step.
    static thread_local btManifoldArray manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    if (manifolds.size() != 1 || manifolds[0]->getNumContacts() != 0) return false;

    const btTransform sphere = a->getWorldTransform() * local;
    btVector3 min0, max0, min1, max1;
    child->getAabb(sphere, min0, max0);
    b->getCollisionShape()->getAabb(b->getWorldTransform(), min1, max1);
    if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) return false;  // Bullet drops its test then

    const auto& box = *static_cast<const btBoxShape*>(b->getCollisionShape());
    const BoxDistance d = FromBoxCore(box, b->getWorldTransform().invXform(sphere.getOrigin()));
    const btScalar radius = static_cast<const btSphereShape*>(child)->getRadius() + box.getMargin();
    return d.distance - radius > manifolds[0]->getContactBreakingThreshold() + kApartSlack;
}

}  // namespace

void ProcessNearPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (!LeftAsItIs(pair)) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace wisp
