#pragma once
// The game's state machine (home, playing, win, lose).
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

class Game : public KSBehaviour {
public:
    WISP_TYPE(Game, KSBehaviour)
};
