#pragma once
// An editable text. A click opens the on-screen keyboard with the field's text; while it is
// open the field follows what is typed (raising onValueChanged), and when it closes the edit
// ends (raising onEndEdit): confirming or losing the focus keeps the typed text, cancelling
// restores the text from before the edit. Its text element shows the text (masked for
// passwords); the placeholder shows while the text is empty.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/OnScreenKeyboard.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace wisp {

enum class InputContentType { Standard, Password };

class InputField : public Selectable {
public:
    WISP_TYPE(InputField, Selectable)

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    InputContentType contentType = InputContentType::Standard;
    KeyboardType keyboardType = KeyboardType::Default;
    bool multiLine = false;
    int characterLimit = 0;  // 0 for none
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    // Clipped to characterLimit; raises onValueChanged when it changes.
    void SetText(const std::string& text) { Assign(text, true, true); }
    void SetTextWithoutNotify(const std::string& text) { Assign(text, false, true); }

    // The colour of the text element.
    Color textColor() const;
    void SetTextColor(Color color);

    bool isFocused() const { return _keyboard != nullptr; }
    // Opens the keyboard (nothing when the platform has none).
    void ActivateInputField();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void OnClick() override { ActivateInputField(); }

private:
    void Assign(const std::string& text, bool notify, bool toKeyboard);
    void UpdateLabel();
    std::string _text;
    std::string _textBeforeEdit;
    std::shared_ptr<OnScreenKeyboard> _keyboard;
};

}  // namespace wisp
