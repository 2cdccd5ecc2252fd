#pragma once
// Debris spawned outside the level (balls, test objects): moves itself under the game's trash
// on its first frame, so the next level build sweeps it away.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

class SmallBallDestroy : public KSBehaviour {
public:
    WISP_TYPE(SmallBallDestroy, KSBehaviour)

    void Start() override;
};
