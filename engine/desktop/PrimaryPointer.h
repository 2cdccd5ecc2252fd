#pragma once
// The one pointer the game hears, in phone screen pixels (y up), whatever drives it: a mouse
// or the first finger of a touch screen. A press that starts on the text-entry panel or the ad
// overlay stays with them until it ends; any other press goes to the input system.
#include "engine/math/Math.h"

namespace wisp {

class PrimaryPointer {
public:
    void Down(Vec2 point);
    void Move(Vec2 point);
    void Up(Vec2 point);
    // The press ends without a release (focus lost): nobody hears an up.
    void Cancel() { _press = Press::None; }

private:
    enum class Press { None, Game, Overlay };
    Press _press = Press::None;
};

}  // namespace wisp
