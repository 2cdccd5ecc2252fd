#pragma once
// Base of touch gestures fed by the gesture hub with the primary pointer's presses that no UI
// widget took. Listeners of `stateUpdated` hear every state change and every movement.
#include "engine/core/Event.h"
#include "engine/math/Math.h"

namespace wisp {

enum class GestureState { Possible, Began, Executing, Ended, Failed };

class GestureRecognizer {
public:
    virtual ~GestureRecognizer() = default;

    GestureState state() const { return _state; }
    Event<GestureRecognizer&> stateUpdated;

    // Pointer feed, in screen pixels (y up).
    virtual void PointerDown(Vec2 position) = 0;
    virtual void PointerMove(Vec2 position) = 0;
    virtual void PointerUp(Vec2 position) = 0;
    virtual void PointerCancel() = 0;

protected:
    void SetState(GestureState state) {
        _state = state;
        stateUpdated.Invoke(*this);
    }
    // Back to waiting for the next press, without notifying.
    void ResetState() { _state = GestureState::Possible; }

private:
    GestureState _state = GestureState::Possible;
};

}  // namespace wisp
