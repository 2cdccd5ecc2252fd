#pragma once
// What a ray query hit.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace wisp {

class Collider;
class RigidBody;

struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point{0};
    Vec3 normal{0}; // surface normal at the point; for a ray that starts inside, against the ray
    float distance = 0;
    // The body of the collider, or null for a static collider.
    RigidBody* rigidbody() const;
};

} // namespace wisp
