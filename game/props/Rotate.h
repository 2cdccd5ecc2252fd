#pragma once
// Spins its entity endlessly about a world axis, one turn per `_rotateRate` seconds, with the
// flash ease (the turn sweeps forward, back and forward again): bars and hammers that sweep
// the track. Each StartRotate adds a spin on top of those running.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

enum class Axis { X = 0, Y = 1, Z = 2 };

class Rotate : public KSBehaviour {
public:
    WISP_TYPE(Rotate, KSBehaviour)

    Axis _axis = Axis::Y;
    // Seconds per full turn.
    float _rotateRate = 2;
    bool _onStartRotate = false;

    void StartRotate();
    // Cancels every tween of the transform, spins and others alike.
    void StopRotate();

    void Start() override;
};
