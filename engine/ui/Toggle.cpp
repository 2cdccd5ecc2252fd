/*
 * Stores the on/off value and shows or hides the mark through its render alpha.
 */
#include "engine/ui/Toggle.h"

#include "engine/content/Reflection.h"

namespace wisp {

void Toggle::SetIsOn(bool on) {
    if (_isOn == on) return;
    // Updated before the event, so listeners read the new value and mark.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    UpdateMark();
}

void Toggle::Start() { UpdateMark(); }

void Toggle::UpdateMark() {
    if (Graphic* g = graphic.Get()) g->SetRenderAlpha(_isOn ? 1.0f : 0.0f);
}

WISP_REGISTER(
    Toggle, [](auto& t) { t.Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify); }, graphic)

}  // namespace wisp
