#pragma once
// Gets first pick of every press of the primary pointer. The UI takes presses that land on an
// interactive widget; whatever it declines goes to the gestures. Once taken, the whole press
// (moves and release) stays with the router.
#include "engine/math/Math.h"

namespace wisp {

class PointerRouter {
public:
    virtual ~PointerRouter() = default;
    // True when the router takes this press.
    virtual bool PointerDown(Vec2 position) = 0;
    virtual void PointerMove(Vec2 position) = 0;
    virtual void PointerUp(Vec2 position) = 0;
    // The press ended without a release (the window lost focus).
    virtual void PointerCancel() = 0;
};

} // namespace wisp
