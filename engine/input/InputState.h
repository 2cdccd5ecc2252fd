#pragma once
// One frame's input, built by the input system from the platform's events.
#include "engine/input/Key.h"
#include "engine/math/Math.h"

#include <bitset>

namespace wisp {

struct InputState {
    std::bitset<kKeyCount> keyDown;
    std::bitset<kKeyCount> keyHeld;
    std::bitset<kKeyCount> keyUp;
    bool pointerDown = false;
    bool pointerHeld = false;
    bool pointerUp = false;
    Vec2 pointerPosition{0};
};

} // namespace wisp
