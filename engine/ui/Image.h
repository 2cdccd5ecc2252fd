#pragma once
// A sprite (or a plain rectangle without one) drawn over the element's rectangle, tinted by
// its colour. A filled image shows only `fillAmount` (0..1) of itself, cut by the fill method.
#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace wisp {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    WISP_TYPE(Image, Graphic)

    AssetRef<Sprite> sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: the starting edge or corner.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1

    // The part of `rect` a horizontal or vertical fill shows; the whole rectangle otherwise.
    Rect FilledRect(const Rect& rect) const;

private:
    float _fillAmount = 1;
};

}  // namespace wisp
