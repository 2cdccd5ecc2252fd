#pragma once
// A marker component with only the base behaviour (registry fill on creation, teardown hook).
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

class Shortcut : public KSBehaviour {
public:
    WISP_TYPE(Shortcut, KSBehaviour)
};
