#pragma once
// The player controller: owns the player's runner and reads the drag steering.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

class Player : public KSBehaviour {
public:
    WISP_TYPE(Player, KSBehaviour)
};
