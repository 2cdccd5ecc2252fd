#pragma once
// A one-off effect (a burst of rocks or sparks) that removes its own entity a while after it
// was spawned, so a long run does not pile them up under the trash.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

class TimedEffect : public KSBehaviour {
public:
    WISP_TYPE(TimedEffect, KSBehaviour)

    // Seconds of game time from creation to removal.
    float lifetime = 1.5f;

    void Start() override;
};
