#pragma once
// The player's persisted progress.
#include "engine/content/Reflection.h"
#include "game/run/KSBehaviour.h"

class DataManager : public KSBehaviour {
public:
    WISP_TYPE(DataManager)
};
