#pragma once
// A solid contact that began in the last physics step, as seen by one of the two colliders.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace wisp {

class Collider;

struct Collision {
    Ref<Collider> collider;     // the other collider
    Ref<Collider> thisCollider; // the receiving side's collider
    Vec3 point{0};              // a contact point in world space
    Vec3 normal{0};             // unit, pointing from the other collider towards this one
    Vec3 relativeVelocity{0};   // this side's velocity minus the other's, before the step
};

} // namespace wisp
