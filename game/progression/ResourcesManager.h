#pragma once
// The content catalogue that chooses tracks and heroes.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

class ResourcesManager : public KSBehaviour {
public:
    WISP_TYPE(ResourcesManager, KSBehaviour)
};
