#pragma once
// The game's state machine (home, playing, win, lose).
#include "engine/content/Reflection.h"
#include "game/run/KSBehaviour.h"

class Game : public KSBehaviour {
public:
    WISP_TYPE(Game)
};
