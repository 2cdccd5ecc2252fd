/*
 * Forwards the static query and settings calls to the world that PhysicsWorld::Get() returns at
 * the time of each call, holding no state of its own.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace wisp {

Vec3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask, RaycastHit* hit,
                      QueryOptions options) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, mask, hit, options);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                                            QueryOptions options) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, mask, options);
}

// Fills a new vector on each call; the overload below hands the caller's vector to the same world
// query, so its storage can be reused.
std::vector<Ref<Collider>> Physics::OverlapSphere(const Vec3& centre, float radius, uint32_t mask,
                                                  QueryOptions options) {
    std::vector<Ref<Collider>> results;
    PhysicsWorld::Get().OverlapSphere(centre, radius, mask, options, results);
    return results;
}

void Physics::OverlapSphere(const Vec3& centre, float radius, std::vector<Ref<Collider>>& results, uint32_t mask,
                            QueryOptions options) {
    PhysicsWorld::Get().OverlapSphere(centre, radius, mask, options, results);
}

// The world stores whether layers meet, the opposite of ignoring, so the flag is negated here and
// again in the getter.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().SetLayerCollision(a, b, !ignore); }

bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsWorld::Get().GetLayerCollision(a, b); }

// Looks up the body at the time of the call, not of the hit. Null means either that the reference
// yields no collider or that the collider is static.
RigidBody* RaycastHit::rigidbody() const {
    Collider* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

} // namespace wisp
