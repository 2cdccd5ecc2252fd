#pragma once
// A pre-fractured wall that shatters on the Space key: its pieces fly from `explosionPoint`
// and are gone 5 s later. It breaks once; later presses change nothing.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <vector>

namespace wisp {
class Collider;
class RigidBody;
class Transform;
}  // namespace wisp

class DestructableWall : public KSBehaviour {
public:
    WISP_TYPE(DestructableWall, KSBehaviour)

    wisp::Ref<wisp::Transform> explosionPoint;
    float power = 10;
    float radius = 5;
    float upforce = 1;
    // Kinematic until the explosion.
    std::vector<wisp::Ref<wisp::RigidBody>> pieces;
    // Switched off by the explosion.
    wisp::Ref<wisp::Collider> wallTrigger;
    // An inactive effect, switched on by the explosion.
    wisp::Ref<wisp::Entity> explosionFX;

    void ExplodeWall();
    bool exploded() const { return _exploded; }

    void Update() override;

private:
    bool _exploded = false;
};
