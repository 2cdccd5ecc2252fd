#pragma once
// The platform's text-entry keyboard as a model. A phone shows its own keyboard; the desktop
// player draws a text-entry overlay from this model and types into it; tests type and confirm
// directly. Each Open starts a new session; opening another one takes the focus from it.
//
//   auto kb = OnScreenKeyboard::Open("name", KeyboardType::Default);
//   ... later frames: while (kb->active()) wait; if (kb->status() == KeyboardStatus::Done) use(kb->text());
#include <memory>
#include <string>
#include <string_view>

namespace wisp {

enum class KeyboardType {
    Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress,
    DecimalPad, Search
};

enum class KeyboardStatus { Visible, Done, Canceled, LostFocus };

struct KeyboardRequest {
    std::string text;
    KeyboardType type = KeyboardType::Default;
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    std::string placeholder;
    int characterLimit = 0; // in characters; 0 for none
};

class OnScreenKeyboard {
public:
    explicit OnScreenKeyboard(KeyboardRequest request);

    // Opens the keyboard of the running engine's platform; null when it has none.
    static std::shared_ptr<OnScreenKeyboard> Open(const std::string& text, KeyboardType type = KeyboardType::Default,
                                                  bool autocorrection = true, bool multiline = false,
                                                  bool secure = false, bool alert = false,
                                                  const std::string& placeholder = "", int characterLimit = 0);

    // Visible and taking input.
    bool active() const { return _status == KeyboardStatus::Visible; }
    KeyboardStatus status() const { return _status; }
    const std::string& text() const { return _text; }
    // Replaces the text (clipped to the limit); ignored once the session ended.
    void SetText(std::string_view text);
    const KeyboardRequest& request() const { return _request; }

    // Input, while visible. Text is UTF-8: invalid sequences and control characters are dropped
    // (line breaks are kept on multi-line keyboards), and the character limit holds.
    void Type(std::string_view utf8);
    void Backspace();
    // Return: confirms, or starts a new line on a multi-line keyboard unless `confirm` is forced.
    void Return(bool confirm = false);
    void Confirm() { End(KeyboardStatus::Done); }
    void Cancel() { End(KeyboardStatus::Canceled); }
    void LoseFocus() { End(KeyboardStatus::LostFocus); }

    // What the overlay shows: the placeholder while empty, one '*' per character when secure.
    std::string displayText() const;
    bool showsPlaceholder() const { return _text.empty(); }

private:
    void End(KeyboardStatus status);
    void Append(std::string_view utf8);
    KeyboardRequest _request;
    std::string _text;
    KeyboardStatus _status = KeyboardStatus::Visible;
};

} // namespace wisp
