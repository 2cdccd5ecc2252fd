#pragma once
// Swings its entity back and forth for ever between its rotation and the local Euler angles
// `direction`, `duration` seconds per swing: pendulum hammers, waving arms.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/run/KSBehaviour.h"

class Rotating : public KSBehaviour {
public:
    WISP_TYPE(Rotating, KSBehaviour)

    wisp::Vec3 direction{0};
    float duration = 1;

    void Awake() override;
};
