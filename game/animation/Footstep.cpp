/*
 * Plays the "Boots" effect through the shared sound manager, drawing one argument afresh between
 * 0.3 and 1.8 per step.
 */
#include "game/animation/Footstep.h"

#include "engine/core/Random.h"
#include "game/run/KSBehaviour.h"
#include "kit/audio/SoundManager.h"
#include "kit/core/KSManager.h"

void PlayFootstepSound() {
    if (!KSBehaviour::KSMANAGER || !KSBehaviour::KSMANAGER->soundManager) return;
    KSBehaviour::KSMANAGER->soundManager->PlayEffect("Boots", 1, wisp::Random::Range(0.3f, 1.8f), "", 0.03f);
}
