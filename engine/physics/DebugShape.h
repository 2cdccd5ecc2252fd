#pragma once
// One collider as the physics world sees it, for a debug overlay: the shape in world space.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include <vector>

namespace wisp {

class Collider;

struct DebugShape {
    enum class Type { Box, Sphere, Capsule, ConvexHull };
    enum class Motion { Static, Kinematic, Dynamic };
    Type type = Type::Box;
    Motion motion = Motion::Static;
    Ref<Collider> collider;
    Vec3 position{0}; // shape centre
    Quat rotation{1, 0, 0, 0};
    Vec3 halfExtents{0};      // Box, with scale applied
    float radius = 0;         // Sphere, Capsule
    float height = 0;         // Capsule: total, caps included
    int direction = 1;        // Capsule axis: 0 x, 1 y, 2 z
    std::vector<Vec3> points; // ConvexHull, in the shape's frame, scale applied
    bool trigger = false;
    bool sleeping = false;
    int layer = 0;
};

} // namespace wisp
