#pragma once
// How big canvas units are on this screen. With ScaleWithScreenSize, content laid out for the
// reference resolution scales with the screen: MatchWidthOrHeight blends, on a log scale,
// between following the width (0) and the height (1); Expand and Shrink take the smaller or
// the larger of the two ratios.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace wisp {

enum class UIScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    WISP_TYPE(CanvasScaler, Component)

    UIScaleMode uiScaleMode = UIScaleMode::ConstantPixelSize;
    float scaleFactor = 1;  // ConstantPixelSize
    Vec2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 width .. 1 height

    // Screen pixels per canvas unit on a screen of `screen` pixels.
    float ScaleFactorFor(Vec2 screen) const;
};

}  // namespace wisp
