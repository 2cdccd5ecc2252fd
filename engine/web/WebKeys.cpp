/*
 * Finds the engine key by trying letters, then numbered keys, then a table of names, all by exact,
 * case-sensitive match. The arithmetic relies on Key listing A to Z, Digit0 to Digit9 and F1 to
 * F12 without gaps.
 */
#include "engine/web/WebKeys.h"

#include <utility>

namespace wisp {

Key KeyFromWebCode(std::string_view code) {
    // prefix + a number from `lowest` to `highest`, counted from `first`.
    auto numbered = [&](std::string_view prefix, Key first, int lowest, int highest) {
        // The code must be longer than its prefix, so "F" alone is no function key.
        if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return Key::None;
        std::string_view rest = code.substr(prefix.size());
        int n = 0;
        for (char c : rest) {
            if (c < '0' || c > '9') return Key::None;
            n = n * 10 + (c - '0');
        }
        // "F5" gives n = 5 and so F1 + 5 - 1; "F13" is out of range. Codes with more than two
        // digits are refused.
        return !rest.empty() && rest.size() <= 2 && n >= lowest && n <= highest ? Key(int(first) + n - lowest) : Key::None;
    };
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return Key(int(Key::A) + (code[3] - 'A'));
    if (Key k = numbered("Digit", Key::Digit0, 0, 9); k != Key::None) return k;
    // Keypad digits share the keys of the top row: "Numpad7" is Digit7. "NumpadEnter" fails at its
    // first letter and is found in the table.
    if (Key k = numbered("Numpad", Key::Digit0, 0, 9); k != Key::None) return k;
    if (Key k = numbered("F", Key::F1, 1, 12); k != Key::None) return k;
    static constexpr std::pair<std::string_view, Key> kNamed[] = {
        {"Space", Key::Space},          {"Enter", Key::Return},           {"NumpadEnter", Key::Return},
        {"Escape", Key::Escape},        {"Backspace", Key::Backspace},    {"Tab", Key::Tab},
        {"Delete", Key::Delete},        {"ArrowLeft", Key::Left},         {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},           {"ArrowDown", Key::Down},         {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift}, {"ControlLeft", Key::LeftControl}, {"ControlRight", Key::RightControl},
        {"AltLeft", Key::LeftAlt},      {"AltRight", Key::RightAlt},
    };
    for (const auto& [name, key] : kNamed)
        if (name == code) return key;
    return Key::None;
}

}  // namespace wisp
