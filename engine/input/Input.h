#pragma once
// What the player did this frame, as sampled at the start of the frame: keys, the primary
// pointer (mouse or first touch, screen pixels, y up from the bottom) and the screen size.
// Reads the input system of the running engine, which is added on first use.
#include "engine/input/Key.h"
#include "engine/math/Math.h"

namespace wisp {

class Input {
public:
    // Went down this frame. Keys typed into an open on-screen keyboard do not count.
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);

    // Primary pointer: pressed this frame, held, released this frame.
    static bool GetPointerDown();
    static bool GetPointer();
    static bool GetPointerUp();
    static Vec2 pointerPosition();

    // In pixels, as the device reports it.
    static Vec2 screenSize();
    static float screenWidth() { return screenSize().x; }
    static float screenHeight() { return screenSize().y; }
};

} // namespace wisp
