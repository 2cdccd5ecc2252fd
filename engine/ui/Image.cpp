/*
 * Stores the fill amount and cuts a rectangle down to the filled part for straight fills.
 */
#include "engine/ui/Image.h"

#include "engine/content/Reflection.h"

#include <algorithm>
#include <cmath>

namespace wisp {

// NaN needs its own test because clamp would let it through.
void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f); }

Rect Image::FilledRect(const Rect& rect) const {
    if (imageType != ImageType::Filled) return rect;
    Rect r = rect;
    if (fillMethod == FillMethod::Horizontal) {
        // For a 200 wide rectangle filled to 0.25, w is 50: origin 1 keeps the right 50, other
        // origins the left 50. Radial methods match neither branch and return the whole rectangle.
        float w = rect.width() * _fillAmount;
        if (fillOrigin == 1)
            r.min.x = rect.max.x - w;
        else
            r.max.x = rect.min.x + w;
    } else if (fillMethod == FillMethod::Vertical) {
        float h = rect.height() * _fillAmount;
        if (fillOrigin == 1)
            r.min.y = rect.max.y - h;
        else
            r.max.y = rect.min.y + h;
    }
    return r;
}

WISP_REGISTER(
    Image, [](auto& t) { t.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount); }, sprite, imageType,
    fillMethod, fillOrigin, fillClockwise, preserveAspect)

}  // namespace wisp
