#pragma once
// Layout of a UI element inside its parent's rectangle: anchors (fractions of the parent),
// pivot (fraction of this rectangle), position of the pivot from the anchors and size beyond
// the anchors' span, in canvas units. The entity's Transform adds its local position (x, y)
// and scales the element by its local scale (x, y) about the pivot, so transform tweens animate
// UI as they animate anything else.
//
// Stretch to the parent with 10 units of margin: anchorMin (0,0), anchorMax (1,1), sizeDelta (-20,-20).
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace wisp {

// Maps a UI element's local units to screen pixels: screen = local * scale + offset.
struct UIMapping {
    Vec2 scale{1};
    Vec2 offset{0};
    Vec2 Apply(Vec2 p) const { return p * scale + offset; }
    Rect Apply(const Rect& r) const;
};

class RectTransform : public Component {
public:
    WISP_TYPE(RectTransform, Component)

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeDelta{100};

    // Edges relative to the anchors: lower-left and upper-right corners.
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    void SetSize(Vec2 size) { sizeDelta = size; }  // for anchors that meet in one point

    // One layout step: this element's rectangle in the parent's local units and the mapping of
    // its own local units, given the parent's rectangle and mapping.
    void Layout(Rect parentRect, UIMapping parentMapping, Rect& rect, UIMapping& mapping) const;

    // Where the element is now on the screen (computed up the hierarchy from the canvas).
    Rect ScreenRect() const;
};

}  // namespace wisp
