/*
 * Converts colour texts and recases identifiers. The casing helpers build on AddSpacesToSentence,
 * which marks the word boundaries that the others then join or lower.
 */
#include "kit/core/KsStringExtensions.h"

#include "engine/render/HtmlColor.h"

#include <cctype>
#include <sstream>

namespace ks {
namespace {
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
// The cast matters: toupper and tolower are undefined for negative char values, which non-ASCII
// bytes can be.
char Upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }
char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }
} // namespace

wisp::Color KsStringExtensions::ToColor(const std::string& that) {
    // Preset to clear, as the parse result is not checked.
    wisp::Color color = wisp::colors::Clear;
    wisp::HtmlColor::TryParse(that, color);
    return color;
}

std::string KsStringExtensions::ToCapitalize(const std::string& that) {
    std::string out = that;
    if (!out.empty()) out[0] = Upper(out[0]);
    return out;
}

std::string KsStringExtensions::AddSpacesToSentence(const std::string& that) {
    std::string out;
    // At most one space per two characters, as in "aBaB", so this reserve is enough.
    out.reserve(that.size() + that.size() / 2);
    for (size_t i = 0; i < that.size(); ++i) {
        out += that[i];
        if (IsLower(that[i]) && i + 1 < that.size() && IsUpper(that[i + 1])) out += ' ';
    }
    return out;
}

// "big redFox" is split into big, red and Fox, joined as "BigRedFox", then lowered to "bigRedFox".
std::string KsStringExtensions::ToCamelCase(const std::string& that) {
    std::istringstream words(AddSpacesToSentence(that));
    std::string out;
    std::string word;
    // Runs of spaces split into empty words, which add nothing.
    while (std::getline(words, word, ' '))
        if (!word.empty()) out += ToCapitalize(word);
    if (!out.empty()) out[0] = Lower(out[0]);
    return out;
}

// A run of capitals has no boundary, so "HTTPServer" gives "Httpserver".
std::string KsStringExtensions::EnumToString(const std::string& that) {
    std::string out = AddSpacesToSentence(that);
    for (char& c : out) c = Lower(c);
    return ToCapitalize(out);
}

} // namespace ks
