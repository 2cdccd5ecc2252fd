/*
 * Turns the pointer events of one press into gesture states: a press arms tracking, moves begin
 * and drive the pan, and a release or cancel closes it through Finish. Events without a tracked
 * press are ignored.
 */
#include "engine/input/PanGestureRecognizer.h"

#include <glm/geometric.hpp>

namespace wisp {

void PanGestureRecognizer::PointerDown(Vec2 position) {
    ResetState();
    _tracking = true;
    _start = _last = position;
    _delta = Vec2(0);
}

void PanGestureRecognizer::PointerMove(Vec2 position) {
    if (!_tracking || position == _last) return;
    if (state() == GestureState::Possible) {
        // _last stays at the press until the threshold is reached, so small moves add up. With a
        // threshold of 10, moves to 4 and then to 12 give a first delta of 12.
        if (glm::distance(position, _start) < threshold) return;
        _delta = Vec2(0);
        SetState(GestureState::Began);
    }
    _delta = position - _last;
    _last = position;
    SetState(GestureState::Executing);
}

void PanGestureRecognizer::PointerUp(Vec2 position) {
    if (!_tracking) return;
    // The release may lie beyond the last reported move, so it counts as a move first and can even
    // begin the pan.
    PointerMove(position);
    Finish();
}

void PanGestureRecognizer::PointerCancel() {
    if (_tracking) Finish();
}

void PanGestureRecognizer::Finish() {
    _tracking = false;
    _delta = Vec2(0);
    bool began = state() == GestureState::Began || state() == GestureState::Executing;
    SetState(began ? GestureState::Ended : GestureState::Failed);
    ResetState();
}

} // namespace wisp
