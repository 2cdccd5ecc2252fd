#pragma once
// Root of a UI tree on the screen: its element covers the whole screen, in canvas units set by
// the CanvasScaler beside it. Canvases draw in sortingOrder (then scene order), each above the
// ones before; a canvas inside another one is laid out as an ordinary element of it.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace wisp {

class Canvas : public Component {
public:
    WISP_TYPE(Canvas, Component)

    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The screen in canvas units, from (0, 0).
    Rect LocalRect() const;
    UIMapping Mapping() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace wisp
