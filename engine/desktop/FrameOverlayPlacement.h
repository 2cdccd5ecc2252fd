#pragma once
// Where the F3 frame-time overlay goes so that it never hides a control of the game. In the dark
// bars beside the phone screen when they have room: the full panel when a side bar is wide
// enough, else a one-line readout in a side or top bar. Without such bars, the one-line readout
// sits on the phone screen just below the status area (clock and battery), in the first spot
// where no press would reach a widget: top-left, top-right, then the middle of the left and of
// the right edge. When a widget lies under every spot (a full-screen button), top-left: the
// readout takes no presses, so they still reach the widget under it.
#include "engine/desktop/PhoneScreen.h"

#include <functional>

namespace wisp {

struct OverlaySpot {
    bool panel = false;  // the full panel; otherwise the one-line readout
    Vec2 position{0};    // top-left corner, in drawable pixels from the drawable's top-left
    float width = 0;     // the panel's width
};

class FrameOverlayPlacement {
public:
    // Drawable pixels.
    static constexpr float kMargin = 8;
    static constexpr float kPanelMinWidth = 260;
    static constexpr float kPanelMaxWidth = 420;
    // Phone pixels: the status area from the top; the probe grid, finer than any control.
    static constexpr float kStatusArea = 100;
    static constexpr float kProbeStep = 30;

    // `readout` is the one-line readout's size in drawable pixels; `reachesWidget(point)` tells
    // whether a press at that phone-screen point (y up) would go to a widget.
    static OverlaySpot Choose(int drawableHeight, const PixelRect& viewport, Vec2 readout,
                              const std::function<bool(Vec2)>& reachesWidget);
};

}  // namespace wisp
