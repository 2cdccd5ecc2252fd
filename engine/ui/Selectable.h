#pragma once
// Base of the widgets that take the pointer (Button, Toggle, Slider, Dropdown, InputField).
// The UI system hands a widget the press that lands on it while it is interactable; a
// non-interactable widget lets presses through to whatever lies beneath. Its state tints the
// target graphic (the graphic on its own entity unless set).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

namespace wisp {

class Selectable : public Component {
public:
    WISP_TYPE(Selectable, Component)

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Takes presses now: interactable, enabled and on an active entity.
    bool IsInteractable() const { return _interactable && isActiveAndEnabled(); }
    bool isPressed() const { return _pressed; }

    Ref<Graphic> targetGraphic;
    Color normalColor = colors::White;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class UISystem;
    Selectable() = default;

    // Pointer events of a press this widget took, in screen pixels.
    virtual void OnPointerDown(Vec2 position);
    virtual void OnDrag(Vec2 position) { (void)position; }
    virtual void OnPointerUp(Vec2 position);
    // The press was released over this widget.
    virtual void OnClick() {}

    void UpdateTint();

private:
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace wisp
