#pragma once
// The desktop face of the on-screen keyboard: while a keyboard session is visible, a text-entry
// panel at the bottom of the phone screen shows what is typed on the real keyboard (or the
// placeholder), with Done and Cancel buttons.
#include "engine/desktop/Font.h"
#include "engine/desktop/QuadBatch.h"
#include "engine/input/OnScreenKeyboard.h"

namespace wisp {

class KeyboardOverlayView {
public:
    explicit KeyboardOverlayView(Font& font) : _font(font) {}

    // The running engine's visible keyboard session, or null.
    static OnScreenKeyboard* Visible();

    // `time` drives the caret's blink.
    void Draw(QuadBatch& batch, const OnScreenKeyboard& keyboard, Vec2 screen, double time);
    // A press on the panel's buttons confirms or cancels; presses elsewhere do nothing.
    static void Tap(OnScreenKeyboard& keyboard, Vec2 point, Vec2 screen);

    static Rect Panel(Vec2 screen);
    static Rect DoneButton(Vec2 screen);
    static Rect CancelButton(Vec2 screen);

private:
    Font& _font;
};

}  // namespace wisp
