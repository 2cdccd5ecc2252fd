/*
 * Keeps a widget's interactable and pressed state and shows it as a tint on its graphic. State
 * changes end in UpdateTint, except disabling, which leaves the retint to OnEnable.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/Reflection.h"

namespace wisp {

void Selectable::SetInteractable(bool interactable) {
    if (_interactable == interactable) return;
    _interactable = interactable;
    // A widget switched off mid-press must not come back looking pressed.
    if (!interactable) _pressed = false;
    UpdateTint();
}

void Selectable::Awake() { UpdateTint(); }

void Selectable::OnEnable() { UpdateTint(); }

void Selectable::OnDisable() { _pressed = false; }

void Selectable::OnPointerDown(Vec2) {
    _pressed = true;
    UpdateTint();
}

void Selectable::OnPointerUp(Vec2) {
    _pressed = false;
    UpdateTint();
}

void Selectable::UpdateTint() {
    Graphic* g = targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>();
    if (!g) return;
    // Disabled wins over pressed, and pressed over normal.
    g->SetTint(!_interactable ? disabledColor : _pressed ? pressedColor : normalColor);
}

WISP_REGISTER(
    Selectable, [](auto& t) { t.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable); },
    targetGraphic, normalColor, pressedColor, disabledColor)

}  // namespace wisp
