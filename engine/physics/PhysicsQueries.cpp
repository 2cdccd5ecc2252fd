// Ray and overlap queries of the physics world.
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeSizes.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace wisp {
namespace {

// CastRay cuts longer requests to this length, so an infinite maxDistance still gives a finite end
// point to compute with.
constexpr float kMaxRayLength = 1e5f;

// RebuildCollider and RebuildBody store a pointer to the collider's or body's own proxy record on
// each Bullet object they make. An object that carries none yields null, which callers have to
// check.
const PhysicsProxy* ProxyOf(const btCollisionObject* object) {
    return static_cast<const PhysicsProxy*>(object->getUserPointer());
}

// Whether an object may hold a collider the query reports (layers of a compound's children
// are checked one by one later).
bool Admits(const btBroadphaseProxy* proxy, uint32_t mask, const QueryOptions& options) {
    // The group has one bit per layer, and a body's group joins the layers of all its solids.
    // Solids on layers 3 and 5 give 0x28, so a mask of 0x20 lets the body through here; the solid
    // on layer 3 is dropped only when its own layer is tested.
    if (!(uint32_t(proxy->m_collisionFilterGroup) & mask)) return false;
    const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!p) return false;
    if (p->trigger && !options.hitTriggers) return false;
    // A body without solids holds just an empty shape, so there is nothing on it to report. Its
    // triggers have Bullet objects of their own and come through here separately.
    return p->kind != PhysicsProxy::Kind::Body || p->solid;
}

bool ById(const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); }

// Where a ray from `from` to `to` enters a box object, as a fraction of the way, below `limit`:
// 0 for a ray that starts on the skin of a face and goes in; none for one that starts deeper
// inside, leaves or grazes it. A slab test: exact, where Bullet's convex cast iterates to a
// tolerance and costs a hundred times more.
bool RayEntersBox(const btVector3& from, const btVector3& to, const btCollisionObject& object, btScalar limit,
                  btScalar& fraction, btVector3& normal) {
    // The cast is unchecked: the caller must already have seen that the shape is a box.
    const auto& box = *static_cast<const btBoxShape*>(object.getCollisionShape());
    const btTransform& pose = object.getWorldTransform();
    const btVector3 o = pose.invXform(from);
    // A vector times the basis is multiplied by its transpose, the inverse rotation. The result
    // keeps the full length of the ray, so the slab times below are fractions of the way rather
    // than distances.
    const btVector3 v = (to - from) * pose.getBasis();
    const btVector3& e = box.getHalfExtentsWithMargin();
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces cannot be divided through. It either runs outside
        // the slab for good, a miss, or inside it, where the slab sets no limit.
        if (btFabs(v[i]) < SIMD_EPSILON) {
            if (o[i] < -e[i] || o[i] > e[i]) return false;
            continue;
        }
        btScalar t0 = (-e[i] - o[i]) / v[i], t1 = (e[i] - o[i]) / v[i];
        if (t0 > t1) std::swap(t0, t1);
        // The slab entered last is the one whose face the ray crosses into the box, so its axis
        // gives the normal. On a tie the lower axis stays.
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        exit = std::min(exit, t1);
    }
    // In turn: the ray has no usable direction on any axis, the box lies wholly behind the start,
    // or the ray leaves one slab before it has entered another.
    if (axis < 0 || exit < 0 || enter > exit) return false;
    if (enter < 0) {
        // A negative entry lies behind the start, and times the ray's length it becomes a depth in
        // world units: -0.0001 on a ray of length 10 is 0.001. Up to the tolerance the start
        // counts as on the face and the hit moves to fraction 0.
        if (-enter * (to - from).length() > Collider::kSurfaceTolerance) return false;
        enter = 0;
    }
    // The comparison is strict, so a box exactly as far as the best hit so far does not replace
    // it.
    if (enter >= limit) return false;
    btVector3 n(0, 0, 0);
    // The normal faces against the ray: moving along +x, it enters through the -x face.
    n[axis] = v[axis] > 0 ? -1 : 1;
    fraction = enter;
    normal = pose.getBasis() * n;
    return true;
}

// Whether a sphere reaches into a box object (touching counts), by the closest point of the box.
bool SphereMeetsBox(const btVector3& centre, btScalar radius, const btCollisionObject& object) {
    const auto& box = *static_cast<const btBoxShape*>(object.getCollisionShape());
    const btVector3 c = object.getWorldTransform().invXform(centre);
    const btVector3& e = box.getHalfExtentsWithMargin();
    btVector3 outside(0, 0, 0);
    // How far the centre sticks out past the faces on each axis, 0 where it lies between them.
    // With half extents of 1 and a centre at (1.3, 0.5, -1.4) this is (0.3, 0, 0.4), a distance of
    // 0.5 from the box.
    for (int i = 0; i < 3; ++i) outside[i] = std::max<btScalar>(btFabs(c[i]) - e[i], 0);
    return outside.length2() <= radius * radius;
}

} // namespace

// Works in two stages: the broadphase gives objects whose bounds hold the point, then each
// candidate collider is tested for layer and exact containment. Matches are appended to the list
// in instance id order.
void PhysicsWorld::AddStartInside(const Vec3& point, uint32_t mask, const QueryOptions& options,
                                  std::vector<Collider*>& out) {
    struct Finder : btBroadphaseAabbCallback {
        uint32_t mask;
        QueryOptions options;
        std::vector<const PhysicsProxy*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            if (Admits(proxy, mask, options))
                found.push_back(ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
            return true;
        }
    } finder;
    finder.mask = mask;
    finder.options = options;
    btVector3 p = bt::ToBt(point);
    // The box asked for is the single point, so only objects whose bounds contain it come back.
    _broadphase->aabbTest(p, p, finder);
    size_t first = out.size();
    auto consider = [&](Collider* c) {
        if (((mask >> c->_layer) & 1u) && c->ContainsPoint(point)) out.push_back(c);
    };
    // A body's proxy stands for all its solids, each with its own layer and shape; any other proxy
    // stands for one collider.
    for (const PhysicsProxy* proxy : finder.found) {
        if (proxy->kind == PhysicsProxy::Kind::Body)
            for (Collider* c : *proxy->solids) consider(c);
        else
            consider(proxy->collider);
    }
    // Only the part added here is sorted; entries the caller already had keep their places.
    std::sort(out.begin() + long(first), out.end(), ById);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t mask, const QueryOptions& options) {
    std::vector<RaycastHit> hits;
    CastRay(origin, direction, maxDistance, mask, options, true, hits);
    return hits;
}

// The output hit may be null when just the yes or no matters, and it is left untouched on a miss.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask, RaycastHit* hit,
                           const QueryOptions& options) {
    // Kept between calls: a ray cast every frame would allocate otherwise.
    static thread_local std::vector<RaycastHit> hits;
    hits.clear();
    CastRay(origin, direction, maxDistance, mask, options, false, hits);
    if (hits.empty()) return false;
    // With `all` false CastRay adds at most one hit, so the front one is the answer.
    if (hit) *hit = hits.front();
    return true;
}

void PhysicsWorld::CastRay(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                           const QueryOptions& options, bool all, std::vector<RaycastHit>& hits) {
    Vec3 d = math::Normalized(direction);
    // Written as a negation so that a NaN distance is turned away along with negative ones.
    if (d == Vec3(0) || !(maxDistance >= 0)) return;
    float length = std::min(maxDistance, kMaxRayLength);
    // Pending rebuilds have to reach Bullet first, or the ray would meet old shapes. Transform
    // moves are a separate matter: SyncTransforms carries those over and is not called here.
    FlushStructure();
    _filter.Use();

    if (options.hitStartInside) {
        std::vector<Collider*> inside;
        AddStartInside(origin, mask, options, inside);
        for (Collider* c : inside) {
            RaycastHit h;
            h.collider = c;
            h.point = origin;
            // No surface was crossed, so the normal simply points back along the ray.
            h.normal = -d;
            hits.push_back(h);
            if (!all) return; // nothing is closer than the start
        }
    }

    struct Callback : btCollisionWorld::RayResultCallback {
        uint32_t mask;
        QueryOptions options;
        Vec3 origin;
        btVector3 from, to;
        float length;
        bool all;
        std::vector<RaycastHit>* hits;
        bool found = false;
        RaycastHit closest;

        bool needsCollision(btBroadphaseProxy* proxy) const override { return Admits(proxy, mask, options); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // A compound reports its child as the "triangle" index.
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            const PhysicsProxy* proxy = ProxyOf(r.m_collisionObject);
            Collider* c = proxy ? proxy->ColliderAt(child) : nullptr;
            // Returning the current fraction leaves the search as it was, so a rejected collider
            // does not hide those behind it. One that holds the origin is left out here because
            // AddStartInside reports it when the options ask for that.
            if (!c || !((mask >> c->_layer) & 1u) || c->ContainsPoint(origin)) return m_closestHitFraction;
            btVector3 normal = normalInWorldSpace
                                   ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            RaycastHit h;
            h.collider = c;
            h.point = bt::ToGlm(from.lerp(to, r.m_hitFraction));
            h.normal = math::Normalized(bt::ToGlm(normal));
            h.distance = float(r.m_hitFraction) * length;
            // The closest fraction is left alone in this mode; lowering it would cut off colliders
            // farther along.
            if (all) {
                hits->push_back(h);
                return m_closestHitFraction;
            }
            found = true;
            closest = h;
            m_collisionObject = r.m_collisionObject;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    } cb;
    cb.mask = mask;
    cb.options = options;
    cb.origin = origin;
    cb.from = bt::ToBt(origin);
    cb.to = bt::ToBt(origin + d * length);
    cb.length = length;
    cb.all = all;
    cb.hits = &hits;
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    // Bullet's own walk of the tree, with boxes (the track, walls, props) met by the slab test.
    struct Walk : btBroadphaseRayCallback {
        Callback* cb;
        btTransform from, to;
        bool process(const btBroadphaseProxy* proxy) override {
            // Nothing can be nearer than the start, so the remaining objects go untested.
            if (cb->m_closestHitFraction == btScalar(0)) return false;
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!cb->needsCollision(object->getBroadphaseHandle())) return true;
            if (object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                btScalar fraction;
                btVector3 normal;
                // The best fraction so far serves as the limit, which drops farther boxes before a
                // hit is built. When all hits are wanted it is never lowered.
                if (RayEntersBox(cb->from, cb->to, *object, cb->m_closestHitFraction, fraction, normal)) {
                    btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
                    // Box hits take the same road as Bullet's, so layers, the origin test and the
                    // choice of the closest are handled in one place. The flag says the normal is
                    // already in world space.
                    cb->addSingleResult(hit, true);
                }
                return true;
            }
            btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(), object->getWorldTransform(),
                                            *cb);
            return true;
        }
    } walk;
    walk.cb = &cb;
    walk.from.setIdentity();
    walk.from.setOrigin(cb.from);
    walk.to.setIdentity();
    walk.to.setOrigin(cb.to);
    const btVector3 ray = (cb.to - cb.from).normalized();
    for (int i = 0; i < 3; ++i) {
        // The tree multiplies by these inverses to test node bounds. A component of 0 gets a huge
        // value instead of a division by zero, and the signs say which bound of a node is met
        // first on each axis.
        walk.m_rayDirectionInverse[i] = ray[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / ray[i];
        walk.m_signs[i] = walk.m_rayDirectionInverse[i] < 0;
    }
    walk.m_lambda_max = ray.dot(cb.to - cb.from);
    _broadphase->rayTest(cb.from, cb.to, walk);
    if (!all) {
        if (cb.found) hits.push_back(cb.closest);
        return;
    }
    // Hits arrive in the order the tree was walked, which says nothing about distance. Equal
    // distances fall back to the instance id, so the order does not hang on the tree's layout.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
}

void PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, uint32_t mask, const QueryOptions& options,
                                 std::vector<Ref<Collider>>& results) {
    results.clear();
    FlushStructure();
    _filter.Use();
    // A zero or negative radius is raised to the smallest extent, so the sphere always has some
    // size.
    btSphereShape sphere(std::max(radius, shapes::kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::ToBt(centre)));

    struct Callback : btCollisionWorld::ContactResultCallback {
        uint32_t mask;
        QueryOptions options;
        const btCollisionObject* probe;
        std::vector<Collider*>* found;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return Admits(proxy, mask, options); }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet also reports points where the shapes are merely near each other; a positive
            // distance is a gap, not an overlap.
            if (cp.getDistance() > 0) return 0;
            // Bullet may hand the pair over in either order, so the probe is looked up, and the
            // child index is taken from the other side.
            bool probeFirst = w0->getCollisionObject() == probe;
            const PhysicsProxy* proxy = ProxyOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
            Collider* c = proxy ? proxy->ColliderAt(probeFirst ? index1 : index0) : nullptr;
            if (c && ((mask >> c->_layer) & 1u)) found->push_back(c);
            return 0;
        }
    } cb;
    // As a member the list keeps its capacity between calls. The next query clears it, so nothing
    // may hold on to its contents.
    std::vector<Collider*>& found = _overlapFound;
    found.clear();
    cb.mask = mask;
    cb.options = options;
    cb.probe = &probe;
    cb.found = &found;
    // Bullet's contact test, with boxes met by their closest point: Bullet would make and drop
    // a collision algorithm and a contact list for every box the sphere's bounds touch.
    struct Walk : btBroadphaseAabbCallback {
        Callback* cb;
        btCollisionObject* probe;
        btCollisionWorld* world;
        btScalar radius;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (object == probe || !cb->needsCollision(object->getBroadphaseHandle())) return true;
            if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) {
                world->contactPairTest(probe, object, *cb);
                return true;
            }
            if (!SphereMeetsBox(probe->getWorldTransform().getOrigin(), radius, *object)) return true;
            // A plain box is one collider, not a compound, hence no child index.
            Collider* c = ProxyOf(object)->ColliderAt(-1);
            if (c && ((cb->mask >> c->_layer) & 1u)) cb->found->push_back(c);
            return true;
        }
    } walk;
    walk.cb = &cb;
    walk.probe = &probe;
    walk.world = _world.get();
    walk.radius = sphere.getRadius();
    btVector3 min, max;
    sphere.getAabb(probe.getWorldTransform(), min, max);
    _broadphase->aabbTest(min, max, walk);

    std::sort(found.begin(), found.end(), ById);
    // A collider touched at several points was added once for each. The sort by id puts the
    // repeats side by side, which unique relies on.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    if (!options.hitStartInside) std::erase_if(found, [&](const Collider* c) { return c->ContainsPoint(centre); });
    std::vector<std::pair<float, Collider*>>& ordered = _overlapOrdered;
    ordered.clear();
    // The distance runs to the shape's origin, not to its nearest surface. A wide floor with its
    // origin 10 away comes after a crate 2 away, even if the sphere touches the floor.
    for (Collider* c : found)
        ordered.emplace_back(glm::length(bt::ToGlm(ShapeWorldTransform(*c).getOrigin()) - centre), c);
    // By distance, then instance id; a plain sort, as a stable one takes a buffer from the heap.
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : ById(a.second, b.second);
    });
    for (const auto& [distance, c] : ordered) results.emplace_back(c);
}

} // namespace wisp
