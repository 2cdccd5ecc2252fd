#pragma once
// Sits on a passenger: `ragdoll` is its physics version, held still (kinematic bodies,
// colliders off) while the passenger rides its carrier, and let loose by EnableRagdoll(true).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RagdollActivation : public wisp::Component {
public:
    WISP_TYPE(RagdollActivation, wisp::Component)

    wisp::Ref<wisp::Entity> ragdoll;

    // Activates `ragdoll`; with `enable` its bodies fall and collide, without they stand still.
    void EnableRagdoll(bool enable);
};
