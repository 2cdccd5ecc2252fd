#pragma once
// An on/off switch: a click flips it. Its mark graphic is shown while on (the mark follows the
// value whenever it is set and on the first frame).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace wisp {

class Toggle : public Selectable {
public:
    WISP_TYPE(Toggle, Selectable)

    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Start() override;

protected:
    void OnClick() override { SetIsOn(!_isOn); }

private:
    void UpdateMark();
    bool _isOn = true;
};

}  // namespace wisp
