#pragma once
// A value between minValue and maxValue picked by pressing or dragging along the slider. It
// drives the anchors of its fill and handle elements so their images show the value.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace wisp {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    WISP_TYPE(Slider, Selectable)

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    Event<float> onValueChanged;

    // Changing the range or wholeNumbers re-clamps the value (and notifies if that changes it).
    float minValue() const { return _min; }
    void SetMinValue(float min);
    float maxValue() const { return _max; }
    void SetMaxValue(float max);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);

    float value() const { return _value; }
    // Clamped to the range and rounded with wholeNumbers; raises onValueChanged when it changes.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnEnable() override;
    void Start() override;

protected:
    void OnPointerDown(Vec2 position) override;
    void OnDrag(Vec2 position) override;

private:
    float Clamp(float v) const;
    void Set(float value, bool notify);
    void SetFromPointer(Vec2 position);
    void UpdateVisuals();

    float _min = 0;
    float _max = 1;
    bool _wholeNumbers = false;
    float _value = 0;
};

}  // namespace wisp
