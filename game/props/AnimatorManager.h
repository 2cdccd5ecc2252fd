#pragma once
// A passenger's seat on an animated carrier: an animation event of the carrier flings the
// passenger off its seat as a ragdoll, sideways along X, into the level.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

class RagdollActivation;

class AnimatorManager : public KSBehaviour {
public:
    WISP_TYPE(AnimatorManager, KSBehaviour)

    // Replaces `rag` (the first passenger on this seat when none is given) with a loose copy
    // of it under the level map; nothing when the seat is empty.
    void ActivatePassengerRagdoll(RagdollActivation* rag);
    void ActivatePassengerRagdoll() { ActivatePassengerRagdoll(nullptr); }
};
