#pragma once
// The follow camera rig.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

class Cam : public KSBehaviour {
public:
    WISP_TYPE(Cam, KSBehaviour)
};
