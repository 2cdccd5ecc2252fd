// How far a dynamic body's move gets before static and kinematic solids stop it.
#include "engine/physics/BoxDistance.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace wisp {
namespace {

// Surfaces whose normal rises at least this much are floors (45 degrees or flatter).
constexpr float kFloorNormalY = 0.7f;
// How close a floor counts as already touched, in world units.
constexpr float kRestingDepth = 0.001f;
// Slack of the early miss test below: well above the distance at which Bullet's sweep calls
// shapes touching (1 mm), so nothing it would report is passed over.
constexpr float kMissSlack = 0.01f;

// Whether a sphere moving from `from` by `delta` surely meets nothing of a box that Bullet's
// sweep would report and the sweep would heed, decided in a few multiplications: a runner's
// every step sweeps past the ground boxes it runs on, and Bullet's general test costs as much
// as the rest of the step. The shapes are Bullet's: a core box rounded by its margin, a centre
// rounded by the radius.
bool SphereMissesBox(const btVector3& from, const btVector3& delta, btScalar radius, const btCollisionObject& object) {
    const auto& box = *static_cast<const btBoxShape*>(object.getCollisionShape());
    const btTransform& pose = object.getWorldTransform();
    const btVector3 c = pose.invXform(from);
    const btVector3 d = delta * pose.getBasis();  // rotated into the box's frame
    const btVector3& e = box.getHalfExtentsWithoutMargin();
    const btScalar reach = radius + box.getMargin();
    const auto [away, distance] = FromBoxCore(box, c);
    // Along a straight move the distance to a convex shape never falls once it does not fall
    // at the start. Bullet then reports nothing for shapes apart; for shapes in touch its
    // answer rests on rounding (a hit where the move starts, or none), which matters only for
    // walls: a floor hit where the move starts is passed over anyway.
    if (distance > SIMD_EPSILON && away.dot(d) >= -SIMD_EPSILON * distance) {
        if (distance - reach > kMissSlack) return true;
        const btScalar rise = pose.getBasis().getRow(1).dot(away) / distance;  // the normal's world y
        if (rise > kFloorNormalY + kMissSlack) return true;
    }
    // Otherwise only a move whose bounds stay out of the box's reach surely misses.
    const btVector3 to = c + d;
    for (int i = 0; i < 3; ++i)
        if (std::min(c[i], to[i]) - reach - kMissSlack > e[i] || std::max(c[i], to[i]) + reach + kMissSlack < -e[i])
            return true;
    return false;
}

// Whether anything in the bounds of the whole move passes the sweep's filter (its early miss
// test included). Bullet's sweep looks only at objects in those bounds, so when none passes it
// reports nothing, and the ray walk of its tree, the dearest part of a runner's sweep, is spared.
bool MayMeetAnything(btBroadphaseInterface& broadphase, const btConvexShape& shape, const btTransform& from,
                     const btTransform& to, const btCollisionWorld::ConvexResultCallback& filter) {
    struct Probe : btBroadphaseAabbCallback {
        const btCollisionWorld::ConvexResultCallback* filter;
        bool any = false;
        bool process(const btBroadphaseProxy* proxy) override {
            any = any || filter->needsCollision(const_cast<btBroadphaseProxy*>(proxy));
            return true;
        }
    } probe;
    probe.filter = &filter;
    btVector3 min, max, toMin, toMax;
    shape.getAabb(from, min, max);
    shape.getAabb(to, toMin, toMax);
    // A hair wider than the move, against rounding where a bound meets an object's.
    const btVector3 hair(kMissSlack, kMissSlack, kMissSlack);
    min.setMin(toMin);
    max.setMax(toMax);
    broadphase.aabbTest(min - hair, max + hair, probe);
    return probe.any;
}

}  // namespace

Vec3 PhysicsWorld::SweptMove(const RigidBody& b, const btTransform& pose, Vec3 delta) {
    // Stops a hair before surfaces, so the next sweep does not start inside them.
    constexpr float kSkin = 0.001f;
    Vec3 moved(0);
    for (int pass = 0; pass < 2; ++pass) {
        float length = glm::length(delta);
        if (length < 1e-7f) break;
        float fraction;
        Vec3 normal;
        btTransform from(pose.getBasis(), pose.getOrigin() + bt::ToBt(moved));
        if (!Sweep(b, from, delta, fraction, normal)) {
            moved += delta;
            break;
        }
        moved += delta * (std::max(0.0f, fraction * length - kSkin) / length);
        delta *= 1 - fraction;
        delta -= normal * std::min(0.0f, glm::dot(delta, normal));  // slide along the surface
    }
    return moved;
}

bool PhysicsWorld::Sweep(const RigidBody& b, const btTransform& pose, const Vec3& delta, float& fraction,
                         Vec3& normal) {
    struct Callback : btCollisionWorld::ConvexResultCallback {
        const CollisionMatrix* matrix;
        const RigidBody* self;
        int layer;
        float resting = 0;      // hit fractions this small are contacts the body starts in
        btScalar sphere = 0;    // radius of a swept sphere, 0 for other shapes
        btVector3 from, delta;  // the swept shape's start and move
        Vec3 normal{0};
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!(uint32_t(proxy->m_collisionFilterGroup) & matrix->Row(layer))) return false;
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* p = static_cast<const PhysicsProxy*>(object->getUserPointer());
            if (!p || p->trigger || p->body == self) return false;
            if (p->kind == PhysicsProxy::Kind::Static)
                return !(sphere > 0 && object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                         SphereMissesBox(from, delta, sphere, *object));
            return p->kind == PhysicsProxy::Kind::Body && p->solid && !p->dynamic;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const auto* p = static_cast<const PhysicsProxy*>(r.m_hitCollisionObject->getUserPointer());
            Collider* c = p->ColliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
            if (!c || !matrix->Meets(layer, c->_layer)) return m_closestHitFraction;
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            Vec3 hitNormal = math::Normalized(bt::ToGlm(n));
            // The floor the body already rests on (sunk a hair into it, as resting contacts
            // are) does not hold a move back: where two ground boxes meet it would give two
            // floors at once and stop the body dead. Sinking deeper is the solver's business.
            if (r.m_hitFraction <= resting && hitNormal.y >= kFloorNormalY) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            normal = hitNormal;
            return r.m_hitFraction;
        }
    };
    fraction = 1;
    bool hit = false;
    const float length = glm::length(delta);
    for (const Collider* c : b._solids) {
        if (!c->_shape->isConvex()) continue;
        Callback cb;
        cb.matrix = &_matrix;
        cb.self = &b;
        cb.layer = c->_layer;
        cb.resting = length > 0 ? kRestingDepth / length : 0;
        btTransform from = pose * c->_local;
        btTransform to(from.getBasis(), from.getOrigin() + bt::ToBt(delta));
        if (c->_shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
            cb.sphere = static_cast<const btSphereShape*>(c->_shape.get())->getRadius();
        cb.from = from.getOrigin();
        cb.delta = bt::ToBt(delta);
        const auto* shape = static_cast<const btConvexShape*>(c->_shape.get());
        if (MayMeetAnything(*_broadphase, *shape, from, to, cb)) _world->convexSweepTest(shape, from, to, cb);
        if (cb.hasHit() && cb.m_closestHitFraction < fraction) {
            fraction = float(cb.m_closestHitFraction);
            normal = cb.normal;
            hit = true;
        }
    }
    return hit;
}

}  // namespace wisp
