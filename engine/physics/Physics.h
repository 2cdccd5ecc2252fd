#pragma once
// Physics queries and settings on the running engine's world.
//
//   RaycastHit hit;
//   if (Physics::Raycast(origin, -math::Up(), 0.1f, Physics::kDefaultRaycastLayers, &hit)) ...
//   for (const Ref<Collider>& c : Physics::OverlapSphere(centre, 5, Layers::kAll)) ...
//
// Queries see the colliders as of the last physics step (and those added since); they never
// report a collider that contains the ray origin or the sphere centre unless asked to.
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/QueryOptions.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace wisp {

class Collider;

class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vec3 gravity();

    // The closest hit along the ray within maxDistance; false when there is none.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        uint32_t mask = kDefaultRaycastLayers, RaycastHit* hit = nullptr, QueryOptions options = {});
    // Every hit along the ray, nearest first (ties by instance id).
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                              uint32_t mask = kDefaultRaycastLayers, QueryOptions options = {});
    // Every collider that overlaps the sphere, by distance of its centre from `centre`, then by
    // instance id.
    static std::vector<Ref<Collider>> OverlapSphere(const Vec3& centre, float radius, uint32_t mask = Layers::kAll,
                                                    QueryOptions options = {});
    // The same query into `results` (cleared first), reusing its storage: a query made every
    // frame allocates nothing once warmed up.
    static void OverlapSphere(const Vec3& centre, float radius, std::vector<Ref<Collider>>& results,
                              uint32_t mask = Layers::kAll, QueryOptions options = {});

    // Layer collisions of the running world (see PhysicsWorld).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

} // namespace wisp
