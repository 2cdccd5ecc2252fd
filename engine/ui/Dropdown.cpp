/*
 * Keeps the chosen index within the options and the caption in step with it. Index changes go
 * through Set; Show marks the list open and hands it to UISystem.
 */
#include "engine/ui/Dropdown.h"

#include "engine/content/Reflection.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace wisp {

void Dropdown::SetOptions(const std::vector<std::string>& options) {
    _options = options;
    // Setting the same value again clamps it, so index 4 with 3 options becomes 2, and refreshes
    // the caption even if just the texts changed.
    Set(_value, false);
}

std::string Dropdown::selectedText() const { return _options.empty() ? "" : _options[size_t(_value)]; }

void Dropdown::Set(int value, bool notify) {
    int v = _options.empty() ? 0 : std::clamp(value, 0, int(_options.size()) - 1);
    bool changed = v != _value;
    _value = v;
    // Done before notifying, so listeners find the caption up to date.
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get()) caption->text = selectedText();
}

void Dropdown::Show() {
    if (_options.empty() || !IsInteractable()) return;
    _expanded = true;
    UISystem::Get().SetOpenDropdown(this);
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

WISP_REGISTER(
    Dropdown,
    [](auto& t) {
        // The value is clamped to the options present, so set before them it would become 0.
        t.Property("options", &Dropdown::options, &Dropdown::SetOptions)
            .Property("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify);
    },
    captionText, itemHeight, itemColor, selectedItemColor, itemTextColor)

}  // namespace wisp
