/*
 * Resolves a UI element's anchors, pivot, offsets and scale into a rectangle and a mapping to
 * pixels. Layout does one parent-to-child step, and ScreenRect repeats it from the canvas down,
 * feeding each result into the next.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace wisp {

Rect UIMapping::Apply(const Rect& r) const {
    Vec2 a = Apply(r.min), b = Apply(r.max);
    // A negative scale swaps the corners, so they are sorted again to keep min below max.
    return {glm::min(a, b), glm::max(a, b)};
}

// Moves the lower-left corner and keeps offsetMax: with pivot 0.5, size 100 and position 0, a
// value of -30 gives offset 20, size 80 and position 10.
void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::Layout(Rect parentRect, UIMapping parentMapping, Rect& rect, UIMapping& mapping) const {
    Vec2 aMin = parentRect.min + anchorMin * parentRect.size();
    Vec2 aMax = parentRect.min + anchorMax * parentRect.size();
    Vec2 size = (aMax - aMin) + sizeDelta;
    const Transform& t = entity().transform();
    Vec3 local = t.localPosition();
    Vec3 scale = t.localScale();
    Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition + Vec2(local.x, local.y);
    rect.min = pivotPoint - size * pivot;
    rect.max = rect.min + size;
    // Own units: scaled about the pivot, then mapped like the parent's.
    Vec2 s(scale.x, scale.y);
    mapping.scale = parentMapping.scale * s;
    // Keeps the pivot fixed: with the pivot at 100, scale 2 and an identity parent the offset is
    // -100, so 100 stays and 110 maps to 120.
    mapping.offset = parentMapping.Apply(pivotPoint - s * pivotPoint);
}

Rect RectTransform::ScreenRect() const {
    const Canvas* canvas = nullptr;  // the outermost one: nested canvases lay out as elements
    for (const Entity* e = &entity(); e; e = e->parent())
        if (const Canvas* c = e->GetComponent<Canvas>()) canvas = c;
    std::vector<const Entity*> chain;
    for (const Entity* e = &entity(); e && !(canvas && e == &canvas->entity()); e = e->parent()) chain.push_back(e);
    Rect rect = canvas ? canvas->LocalRect() : Rect{};
    UIMapping mapping = canvas ? canvas->Mapping() : UIMapping{};
    // Layout takes the parent values by copy, so the same variables can serve as input and output.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const auto* rt = (*it)->GetComponent<RectTransform>()) rt->Layout(rect, mapping, rect, mapping);
    return mapping.Apply(rect);
}

WISP_FIELDS(RectTransform, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta)

}  // namespace wisp
