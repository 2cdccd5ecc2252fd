#pragma once
// Tweens on UI graphics (Image, Text): colour, alpha and an image's fill amount. The graphic
// is the target: Tween::Kill(&graphic) ends them, and they end silently with it.
#include "engine/render/Color.h"
#include "engine/tween/Tween.h"

namespace wisp {

class Graphic;
class Image;

class UiTween {
public:
    UiTween() = delete;
    static Tween Color(Graphic& graphic, const wisp::Color& end, float duration);
    // Alpha only; RGB stays as it is.
    static Tween Alpha(Graphic& graphic, float endAlpha, float duration);
    static Tween Fill(Image& image, float endAmount, float duration);
};

} // namespace wisp
