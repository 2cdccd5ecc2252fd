#pragma once
// How far a point lies from a Bullet box's core (the box shrunk by its margin, which Bullet
// rounds the box with), in the box's own frame. The fast paths of the sweep and of the
// narrow phase use it to tell what a sphere surely does not touch.
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

namespace wisp {

struct BoxDistance {
    btVector3 away;     // from the nearest point of the core to the point
    btScalar distance;  // its length; 0 inside the core
};

inline BoxDistance FromBoxCore(const btBoxShape& box, const btVector3& local) {
    const btVector3& e = box.getHalfExtentsWithoutMargin();
    const btVector3 nearest(std::clamp(local.x(), -e.x(), e.x()), std::clamp(local.y(), -e.y(), e.y()),
                            std::clamp(local.z(), -e.z(), e.z()));
    const btVector3 away = local - nearest;
    return {away, away.length()};
}

}  // namespace wisp
