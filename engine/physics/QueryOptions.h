#pragma once
// How a physics query treats triggers and the colliders it starts inside.
namespace wisp {

struct QueryOptions {
    bool hitTriggers = true;
    // Also report colliders that contain the ray origin or the sphere centre (at distance 0).
    bool hitStartInside = false;
};

} // namespace wisp
