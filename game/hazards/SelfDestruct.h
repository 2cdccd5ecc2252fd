#pragma once
// Removes its entity a fixed time after creation: short effects clean up after themselves.
#include "engine/core/Component.h"

class SelfDestruct : public wisp::Component {
public:
    WISP_TYPE(SelfDestruct, wisp::Component)

    // Seconds of game time.
    float seconds = 1;

    void Awake() override;
};
