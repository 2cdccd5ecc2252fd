/*
 * Maps between the fixed phone screen and a real window or drawable. Fit places the screen,
 * FromDrawable takes a pointer position back through that rectangle, and the two window sizes keep
 * the phone's proportions up to rounding.
 */
#include "engine/desktop/PhoneScreen.h"

#include <algorithm>
#include <cmath>

namespace wisp {

PixelRect PhoneScreen::Fit(int drawableWidth, int drawableHeight) {
    drawableWidth = std::max(drawableWidth, 1);
    drawableHeight = std::max(drawableHeight, 1);
    // The tighter axis decides. In 1920 x 1080 the scale is 1080 / 2340, giving 498 x 1080 at x
    // 711, y 0.
    double scale = std::min(double(drawableWidth) / kWidth, double(drawableHeight) / kHeight);
    PixelRect r;
    r.width = std::clamp(int(std::lround(kWidth * scale)), 1, drawableWidth);
    r.height = std::clamp(int(std::lround(kHeight * scale)), 1, drawableHeight);
    r.x = (drawableWidth - r.width) / 2;
    r.y = (drawableHeight - r.height) / 2;
    return r;
}

Vec2 PhoneScreen::FromDrawable(Vec2 point, const PixelRect& viewport, int drawableHeight) {
    // Flipped first, because the viewport counts y from the bottom.
    float yUp = float(drawableHeight) - point.y;
    return {(point.x - float(viewport.x)) * float(kWidth) / float(viewport.width),
            (yUp - float(viewport.y)) * float(kHeight) / float(viewport.height)};
}

void PhoneScreen::DefaultWindowSize(int displayWidth, int displayHeight, int& width, int& height) {
    width = kWidth / 2;
    height = kHeight / 2;
    // Leave room for panels and the title bar.
    int maxHeight = displayHeight > 0 ? int(displayHeight * 0.9) : height;
    int maxWidth = displayWidth > 0 ? int(displayWidth * 0.9) : width;
    // The 1.0 prevents enlarging. A 1440 x 900 display allows 810 of 1170 pixels in height, so the
    // window becomes 374 x 810.
    double scale = std::min({1.0, double(maxHeight) / height, double(maxWidth) / width});
    int minWidth = 0, minHeight = 0;
    MinimumWindowSize(minWidth, minHeight);
    width = std::max(minWidth, int(std::lround(width * scale)));
    height = std::max(minHeight, int(std::lround(height * scale)));
}

void PhoneScreen::MinimumWindowSize(int& width, int& height) {
    double scale = double(kLegibleText) / double(kSmallestText);
    width = int(std::ceil(kWidth * scale));
    height = int(std::ceil(kHeight * scale));
}

}  // namespace wisp
