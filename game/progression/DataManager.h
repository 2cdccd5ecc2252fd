#pragma once
// The player's persisted progress.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

class DataManager : public KSBehaviour {
public:
    WISP_TYPE(DataManager, KSBehaviour)
};
