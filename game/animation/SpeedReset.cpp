/*
 * Plays the footstep sound on a step event when a Player component is found by
 * GetComponentInParent.
 */
#include "game/animation/SpeedReset.h"

#include "engine/content/Reflection.h"
#include "game/animation/Footstep.h"
#include "game/characters/Player.h"

void SpeedReset::footStep() {
    if (GetComponentInParent<Player>()) PlayFootstepSound();
}

WISP_REGISTER(SpeedReset, [](auto& t) { t.Method("footStep", &SpeedReset::footStep); })
