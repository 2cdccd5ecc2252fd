/*
 * Picks a place for the frame statistics, preferring the empty bars around the phone screen. A
 * wide left bar gets the full panel; otherwise the small readout goes into the left bar, the top
 * bar or one of four spots on the phone screen. Only those last spots are probed for widgets.
 */
#include "engine/desktop/FrameOverlayPlacement.h"

#include <algorithm>
#include <cmath>

namespace wisp {
namespace {

// Whether a press anywhere in the box (drawable pixels, y down) would reach a widget, probed on
// a grid finer than any control.
bool CoversWidget(Vec2 topLeft, Vec2 size, const PixelRect& viewport, int drawableHeight,
                  const std::function<bool(Vec2)>& reachesWidget) {
    Vec2 a = PhoneScreen::FromDrawable(topLeft, viewport, drawableHeight);
    Vec2 b = PhoneScreen::FromDrawable(topLeft + size, viewport, drawableHeight);
    // The conversion may reverse an axis, so the corners are sorted again.
    Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    // Rounding up keeps the spacing within kProbeStep, and the loops include both edges. A zero
    // extent gives one probe instead of a division by zero.
    int nx = int(std::ceil((hi.x - lo.x) / FrameOverlayPlacement::kProbeStep));
    int ny = int(std::ceil((hi.y - lo.y) / FrameOverlayPlacement::kProbeStep));
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j) {
            Vec2 p{nx ? glm::mix(lo.x, hi.x, float(i) / float(nx)) : lo.x,
                   ny ? glm::mix(lo.y, hi.y, float(j) / float(ny)) : lo.y};
            if (reachesWidget(p)) return true;
        }
    return false;
}

}  // namespace

OverlaySpot FrameOverlayPlacement::Choose(int drawableHeight, const PixelRect& viewport, Vec2 readout,
                                          const std::function<bool(Vec2)>& reachesWidget) {
    const float sideBar = float(viewport.x);
    // The viewport's y counts from the bottom: a drawable 1000 high with y 50 and height 900
    // leaves 50 on top.
    const float topBar = float(drawableHeight - (viewport.y + viewport.height));
    if (sideBar >= kPanelMinWidth + 2 * kMargin)
        return {true, {kMargin, kMargin}, std::min(sideBar - 2 * kMargin, kPanelMaxWidth)};
    if (sideBar >= readout.x + 2 * kMargin) return {false, {kMargin, kMargin}, 0};
    if (topBar >= readout.y + 2 * kMargin) return {false, {float(viewport.x) + kMargin, kMargin}, 0};

    const float pixelsPerPhonePixel = float(viewport.height) / PhoneScreen::kHeight;
    const float left = float(viewport.x) + kMargin;
    const float right = float(viewport.x + viewport.width) - kMargin - readout.x;
    const float top = topBar + kStatusArea * pixelsPerPhonePixel + kMargin;
    const float middle = topBar + (float(viewport.height) - readout.y) * 0.5f;
    const Vec2 spots[] = {{left, top}, {right, top}, {left, middle}, {right, middle}};
    for (Vec2 spot : spots)
        if (!CoversWidget(spot, readout, viewport, drawableHeight, reachesWidget)) return {false, spot, 0};
    // Every spot covers a widget, so the top left one is used anyway.
    return {false, spots[0], 0};
}

}  // namespace wisp
