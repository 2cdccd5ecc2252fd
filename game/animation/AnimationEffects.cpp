/*
 * Connects events in the run animations to dust particles and to the footstep sound. The
 * registration exposes both handlers by name, and each returns quietly when its target is missing.
 */
#include "game/animation/AnimationEffects.h"

#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEffect.h"
#include "game/animation/Footstep.h"

using namespace wisp;

void AnimationEffects::StepEffect(int index) {
    if (!emit || index < 0 || index >= int(stepParticle.size()) || !stepParticle[size_t(index)]) return;
    stepParticle[size_t(index)]->Play();
}

void AnimationEffects::footStep() {
    // The model sits three levels below the runner; only the player's runner is named "Player".
    Transform* ancestor = transform().parent();
    // parent() already gave the first level, so two more steps reach the third; a shorter chain
    // ends in null and plays nothing.
    for (int i = 1; i < 3 && ancestor; ++i) ancestor = ancestor->parent();
    if (ancestor && ancestor->name() == "Player") PlayFootstepSound();
}

WISP_REGISTER(
    AnimationEffects,
    [](auto& t) {
        t.Method("StepEffect", &AnimationEffects::StepEffect).Method("footStep", &AnimationEffects::footStep);
    },
    emit, stepParticle)
