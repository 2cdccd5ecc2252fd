#pragma once
// A trigger volume some way in front of a wall: an IronMan runner entering it opens the wall
// and launches its docked missiles at the wall's aiming points.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

namespace wisp {
class Collider;
class Transform;
}  // namespace wisp

class IronManTrigger : public KSBehaviour {
public:
    WISP_TYPE(IronManTrigger, KSBehaviour)

    // Its children are the aiming points.
    wisp::Ref<wisp::Transform> wall;
    // Switched off when the trigger fires.
    wisp::Ref<wisp::Transform> wallCollider;

    void OnTriggerEnter(wisp::Collider& other) override;
};
