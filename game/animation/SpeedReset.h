#pragma once
// Footstep sound for models whose step events carry no particles; only under the player.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

class SpeedReset : public KSBehaviour {
public:
    WISP_TYPE(SpeedReset, KSBehaviour)

    void footStep();
};
