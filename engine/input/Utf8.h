#pragma once
// UTF-8 helpers for text entry: text typed on a keyboard counts and edits by characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace wisp::utf8 {

// Number of characters (code points) in valid UTF-8.
size_t Length(std::string_view text);
// The characters of `text` that form valid UTF-8 (overlong forms, surrogates and stray bytes
// dropped), without control characters; line breaks stay when `keepLineBreaks`.
std::string Clean(std::string_view text, bool keepLineBreaks);
// Bytes taken by the first `count` characters of valid UTF-8.
size_t PrefixBytes(std::string_view text, size_t count);
// Removes the last character of valid UTF-8; nothing when empty.
void PopBack(std::string& text);

} // namespace wisp::utf8
