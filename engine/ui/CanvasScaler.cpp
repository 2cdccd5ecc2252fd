/*
 * Computes the pixels per canvas unit from the screen size and the chosen mode.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/content/Reflection.h"

#include <algorithm>
#include <cmath>

namespace wisp {

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    if (uiScaleMode == UIScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // Sizes of zero or less would break the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float w = screen.x / referenceResolution.x;
    float h = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(w, h);
        case ScreenMatchMode::Shrink:
            return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With w = 4, h = 1 and match 0.5, the logs 2 and 0 blend to 1, giving 2, where a plain
    // average gives 2.5.
    return std::exp2(std::lerp(std::log2(w), std::log2(h), match));
}

WISP_FIELDS(CanvasScaler, uiScaleMode, scaleFactor, referenceResolution, screenMatchMode, matchWidthOrHeight)

}  // namespace wisp
