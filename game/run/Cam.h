#pragma once
// The follow camera rig.
#include "engine/content/Reflection.h"
#include "game/run/KSBehaviour.h"

class Cam : public KSBehaviour {
public:
    WISP_TYPE(Cam)
};
