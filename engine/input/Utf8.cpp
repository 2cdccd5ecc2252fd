/*
 * Filters, counts and cuts UTF-8 by code point. Clean decodes each sequence strictly, while
 * Length, PrefixBytes and PopBack only tell continuation bytes from the others. Those three
 * therefore need valid text, such as Clean returns.
 */
#include "engine/input/Utf8.h"

namespace wisp::utf8 {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length in bytes of the valid sequence at `i` and its code point, or 0 when invalid.
size_t Decode(std::string_view s, size_t i, char32_t& cp) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    char32_t min;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        // min is the smallest code point that needs this many bytes. The bytes C0 80 decode to 0,
        // which is below 0x80, so they are rejected as overlong.
        n = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; testing this first keeps the loop from
    // reading past the end.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(cc)) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

} // namespace

size_t Length(std::string_view text) {
    size_t n = 0;
    for (char c : text) n += !IsContinuation(static_cast<unsigned char>(c));
    return n;
}

std::string Clean(std::string_view text, bool keepLineBreaks) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        size_t n = Decode(text, i, cp);
        if (n == 0) {
            // Only one byte is skipped, so a good character right after a broken one survives: E2
            // 41 loses E2 and keeps "A".
            ++i;
            continue;
        }
        bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
        if (!control || (keepLineBreaks && cp == '\n')) out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

size_t PrefixBytes(std::string_view text, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
        // The test runs only where a character starts, so the cut never splits one. For "aéb" and
        // a count of 2 the result is 3, as "é" takes two bytes.
        if (chars == count) return i;
        ++chars;
    }
    return text.size();
}

void PopBack(std::string& text) {
    // Continuation bytes come off first; the loop stops once the lead byte is gone too.
    while (!text.empty()) {
        unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if (!IsContinuation(c)) return;
    }
}

} // namespace wisp::utf8
