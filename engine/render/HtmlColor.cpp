/*
 * Turns a colour name or a '#' hex code into floats by dividing each 0..255 channel by 255. The
 * output colour is written only on success, so a caller's default survives text that cannot be
 * read.
 */
#include "engine/render/HtmlColor.h"

#include <array>
#include <cctype>
#include <string>

namespace wisp {
namespace {

struct NamedColor {
    const char* name;
    uint8_t r, g, b;
};

// Names must be in lower case, as the input is lowered before comparing. The size must match the
// rows: a spare slot would have a null name, which the string comparison cannot take.
constexpr std::array<NamedColor, 22> kNames{{
    {"red", 255, 0, 0},           {"cyan", 0, 255, 255},    {"blue", 0, 0, 255},       {"darkblue", 0, 0, 160},
    {"lightblue", 173, 216, 230}, {"purple", 128, 0, 128},  {"yellow", 255, 255, 0},   {"lime", 0, 255, 0},
    {"fuchsia", 255, 0, 255},     {"white", 255, 255, 255}, {"silver", 192, 192, 192}, {"grey", 128, 128, 128},
    {"black", 0, 0, 0},           {"orange", 255, 165, 0},  {"brown", 165, 42, 42},    {"maroon", 128, 0, 0},
    {"green", 0, 128, 0},         {"olive", 128, 128, 0},   {"navy", 0, 0, 128},       {"teal", 0, 128, 128},
    {"aqua", 0, 255, 255},        {"magenta", 255, 0, 255},
}};

// The -1 for a character that is no hex digit makes TryParse refuse the whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool HtmlColor::TryParse(std::string_view text, Color& color) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        std::string lower(text);
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        for (const NamedColor& n : kNames)
            if (lower == n.name) {
                color = Color(n.r / 255.0f, n.g / 255.0f, n.b / 255.0f, 1.0f);
                return true;
            }
        return false;
    }
    std::string_view hex = text.substr(1);
    // 3 or 4 digits mean one per channel, 6 or 8 mean two; other lengths give 0 and are refused.
    size_t channels = hex.size() == 3 || hex.size() == 4   ? hex.size()
                      : hex.size() == 6 || hex.size() == 8 ? hex.size() / 2
                                                           : 0;
    if (channels == 0) return false;
    size_t width = hex.size() / channels; // one digit per channel (repeated) or two
    // Alpha stays 1 when the text has only three channels.
    float value[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < channels; ++i) {
        int high = HexDigit(hex[i * width]);
        // With width 1 both indexes meet, so the digit is doubled: "#f80" gives 255, 136, 0. With
        // width 2 they are neighbours: the "80" in "#ff8000" gives 8 * 16 + 0 = 128.
        int low = HexDigit(hex[i * width + width - 1]);
        if (high < 0 || low < 0) return false;
        value[i] = float(high * 16 + low) / 255.0f;
    }
    color = Color(value[0], value[1], value[2], value[3]);
    return true;
}

} // namespace wisp
