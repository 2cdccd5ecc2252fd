#pragma once
// What a Bullet collision object stands for; every object the world adds carries one as its
// user pointer, so filters and contact scans can read the engine side without lookups.
#include <vector>

namespace wisp {

class Collider;
class RigidBody;

struct PhysicsProxy {
    enum class Kind {
        Static,      // a collider without a rigid body: its own object
        Body,        // a rigid body: the compound of its solid colliders
        BodyTrigger, // a trigger collider of a rigid body: its own object that follows the body
    };
    Kind kind = Kind::Static;
    Collider* collider = nullptr;                   // Static and BodyTrigger
    RigidBody* body = nullptr;                      // Body and BodyTrigger
    const std::vector<Collider*>* solids = nullptr; // Body: colliders in compound child order
    bool trigger = false;
    bool dynamic = false; // Body of a non-kinematic body
    bool solid = false;   // Body with at least one shape

    // The collider behind a contact or hit; `child` is Bullet's compound child index.
    Collider* ColliderAt(int child) const {
        if (kind != Kind::Body) return collider;
        if (!solids || solids->empty()) return nullptr;
        if (solids->size() == 1) return solids->front();
        return child >= 0 && size_t(child) < solids->size() ? (*solids)[size_t(child)] : nullptr;
    }
};

} // namespace wisp
