#pragma once
// Footstep effects fired by the run animations: dust particles, and the "Boots" sound for the
// player's runner only.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <vector>

namespace wisp {
class ParticleEffect;
}

class AnimationEffects : public KSBehaviour {
public:
    WISP_TYPE(AnimationEffects, KSBehaviour)

    bool emit = true;
    std::vector<wisp::Ref<wisp::ParticleEffect>> stepParticle;

    void StepEffect(int index);
    void footStep();
};
