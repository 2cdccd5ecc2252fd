/*
 * Turns pointer positions into a value and the value into anchors. A press or drag becomes a
 * fraction of the track, SetNormalizedValue scales it to the range, and Set clamps, stores,
 * updates the visuals and then notifies. The range setters go through Set as well, so the value
 * and the visuals follow a new range.
 */
#include "engine/ui/Slider.h"

#include "engine/content/Reflection.h"
#include "engine/core/Entity.h"

#include <algorithm>
#include <cmath>

namespace wisp {

void Slider::SetMinValue(float min) {
    _min = min;
    Set(_value, true);
}

void Slider::SetMaxValue(float max) {
    _max = max;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

float Slider::Clamp(float v) const {
    // std::clamp is undefined when the upper bound is below the lower, so an inverted range yields
    // _min.
    v = _max < _min ? _min : std::clamp(v, _min, _max);
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
    float v = Clamp(value);
    bool changed = v != _value;
    _value = v;
    // Runs even for an unchanged value, because a new range moves its fraction: 1 is full in 0 to
    // 1 but half in 0 to 2.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0f; }

void Slider::SetNormalizedValue(float t) { SetValue(_min + (_max - _min) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::Start() { UpdateVisuals(); }

void Slider::OnPointerDown(Vec2 position) {
    Selectable::OnPointerDown(position);
    SetFromPointer(position);
}

void Slider::OnDrag(Vec2 position) { SetFromPointer(position); }

void Slider::SetFromPointer(Vec2 position) {
    // The track is the element the handle (or the fill) moves in, as in the usual slider layout.
    const RectTransform* track = GetComponent<RectTransform>();
    // The handle's parent is tried first; if it has no RectTransform, the fill's parent is used,
    // then the slider's own rectangle.
    for (const Ref<RectTransform>& part : {handleRect, fillRect})
        if (const RectTransform* p = part.Get(); p && p->entity().parent())
            if (const auto* container = p->entity().parent()->GetComponent<RectTransform>()) {
                track = container;
                break;
            }
    if (!track) return;
    Rect r = track->ScreenRect();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float length = horizontal ? r.width() : r.height();
    if (length <= 0) return;
    float t = horizontal ? (position.x - r.min.x) / length : (position.y - r.min.y) / length;
    // On a track from x 100 to 300, a press at 150 gives 0.25, or 0.75 for RightToLeft. Since y
    // grows upward, TopToBottom is flipped too.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // Reversed with n at 0.25, the fill spans 0.75 to 1 and the handle sits at 0.75. The other
        // axis keeps its anchors.
        fill->anchorMin[axis] = reverse ? 1 - n : 0;
        fill->anchorMax[axis] = reverse ? 1 : n;
    }
    if (RectTransform* handle = handleRect.Get())
        handle->anchorMin[axis] = handle->anchorMax[axis] = reverse ? 1 - n : n;
}

WISP_REGISTER(
    Slider,
    [](auto& t) {
        t.Property("minValue", &Slider::minValue, &Slider::SetMinValue)
            .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
            .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
            .Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
    },
    fillRect, handleRect, direction)

}  // namespace wisp
