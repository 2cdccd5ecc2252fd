/*
 * Holds the text and passes every change through Assign, which clips it, updates the label and
 * notifies. Update polls the open keyboard each time it runs and finishes the edit once the
 * keyboard is no longer active.
 */
#include "engine/ui/InputField.h"

#include "engine/content/Reflection.h"
#include "engine/input/Utf8.h"

namespace wisp {

void InputField::Assign(const std::string& text, bool notify, bool toKeyboard) {
    std::string t = text;
    // The limit counts characters, not bytes, so the text is cut at the byte length of that many
    // characters.
    if (characterLimit > 0) t.resize(utf8::PrefixBytes(t, size_t(characterLimit)));
    // Comes before the equality test, so the keyboard's text is replaced even when the field
    // already holds t.
    if (toKeyboard && _keyboard) _keyboard->SetText(t);
    if (t == _text) return;
    _text = std::move(t);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(_text);
}

Color InputField::textColor() const {
    const Text* label = textComponent.Get();
    return label ? label->color : colors::White;
}

void InputField::SetTextColor(Color color) {
    if (Text* label = textComponent.Get()) label->color = color;
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || (_keyboard && _keyboard->active())) return;
    const auto* hint = dynamic_cast<const Text*>(placeholder.Get());
    _keyboard = OnScreenKeyboard::Open(_text, keyboardType, true, multiLine, contentType == InputContentType::Password,
                                       false, hint ? hint->text : "", characterLimit);
    // Kept so that cancelling can restore it.
    _textBeforeEdit = _text;
}

void InputField::Update() {
    if (!_keyboard) return;
    std::string typed = _keyboard->text();
    if (_keyboard->active()) {
        // The text came from the keyboard, so it isn't sent back.
        Assign(typed, true, false);
        return;
    }
    KeyboardStatus status = _keyboard->status();
    // Released before the events, so listeners see the field as unfocused and may open the
    // keyboard again.
    _keyboard.reset();
    // Restoring the old text also raises onValueChanged if it differs from the current one.
    Assign(status == KeyboardStatus::Canceled ? _textBeforeEdit : typed, true, false);
    onEndEdit.Invoke(_text);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // The edit is dropped quietly: listeners may be going away with this field.
    if (_keyboard) _keyboard->LoseFocus();
    _keyboard.reset();
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get())
        label->text = contentType == InputContentType::Password ? std::string(utf8::Length(_text), '*') : _text;
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(_text.empty());
}

WISP_REGISTER(
    InputField, [](auto& t) { t.Property("text", &InputField::text, &InputField::SetTextWithoutNotify); },
    textComponent, placeholder, contentType, keyboardType, multiLine, characterLimit)

}  // namespace wisp
