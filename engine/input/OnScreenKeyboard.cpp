/*
 * Holds the text of one entry session and guards it: edits count only while the status is Visible,
 * and the first End settles the status for good. All text, the initial text included, enters
 * through Append, which cleans it and clips it to the character limit. The text stays readable
 * after the session has ended.
 */
#include "engine/input/OnScreenKeyboard.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Utf8.h"

#include <algorithm>

namespace wisp {

OnScreenKeyboard::OnScreenKeyboard(KeyboardRequest request) : _request(std::move(request)) {
    // A negative limit becomes 0, which Append takes as no limit.
    _request.characterLimit = std::max(0, _request.characterLimit);
    Append(_request.text);
}

std::shared_ptr<OnScreenKeyboard> OnScreenKeyboard::Open(const std::string& text, KeyboardType type,
                                                         bool autocorrection, bool multiline, bool secure, bool alert,
                                                         const std::string& placeholder, int characterLimit) {
    KeyboardRequest r{text, type, autocorrection, multiline, secure, alert, placeholder, characterLimit};
    return InputSystem::Get().OpenKeyboard(std::move(r));
}

void OnScreenKeyboard::SetText(std::string_view text) {
    if (!active()) return;
    _text.clear();
    Append(text);
}

void OnScreenKeyboard::Type(std::string_view utf8) {
    if (active()) Append(utf8);
}

void OnScreenKeyboard::Append(std::string_view utf8) {
    std::string clean = utf8::Clean(utf8, _request.multiline);
    if (_request.characterLimit > 0) {
        size_t have = utf8::Length(_text);
        // The comparison comes first because the unsigned difference would wrap when the text is
        // already full. With a limit of 5 and "abc" held, room is 2, so typing "xyz" adds "xy".
        size_t room = have >= size_t(_request.characterLimit) ? 0 : size_t(_request.characterLimit) - have;
        clean.resize(utf8::PrefixBytes(clean, room));
    }
    _text += clean;
}

void OnScreenKeyboard::Backspace() {
    if (active()) utf8::PopBack(_text);
}

void OnScreenKeyboard::Return(bool confirm) {
    // The new line goes through Type, so it uses up one character of the limit and is dropped when
    // the text is full.
    if (_request.multiline && !confirm)
        Type("\n");
    else
        Confirm();
}

void OnScreenKeyboard::End(KeyboardStatus status) {
    if (active()) _status = status;
}

std::string OnScreenKeyboard::displayText() const {
    if (_text.empty()) return _request.placeholder;
    return _request.secure ? std::string(utf8::Length(_text), '*') : _text;
}

} // namespace wisp
