#pragma once
// The phone the desktop window stands in for: a portrait screen of 1080 × 2340 pixels that the
// game, the UI and the input all work in. The window shows it scaled to fit, centred, with
// bars on the sides that do not match its proportions.
#include "engine/math/Math.h"

namespace wisp {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // y from the bottom, as OpenGL counts
};

class PhoneScreen {
public:
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 2340;
    // The smallest text on the phone screen (the settings window's version line), and the
    // height below which our distance-field text of that size stops being readable.
    static constexpr float kSmallestText = 32;
    static constexpr float kLegibleText = 11;

    // Where the phone screen lies in a drawable of this size (the largest fit, centred).
    static PixelRect Fit(int drawableWidth, int drawableHeight);
    // A drawable position (pixels, y down from the top, as mouse events count) as a phone
    // screen position (y up), given the phone screen's place in a drawable of that height.
    static Vec2 FromDrawable(Vec2 point, const PixelRect& viewport, int drawableHeight);
    // The default window for a display of this usable size: half the phone's size, smaller
    // when that does not fit, never below the minimum.
    static void DefaultWindowSize(int displayWidth, int displayHeight, int& width, int& height);
    // The smallest window that keeps the smallest text legible: 372 x 805.
    static void MinimumWindowSize(int& width, int& height);
};

}  // namespace wisp
