#pragma once
// Text conveniences: colours from HTML colour texts and the casing of identifiers.
#include "engine/render/Color.h"

#include <string>

namespace ks {

class KsStringExtensions {
public:
    KsStringExtensions() = delete;

    // "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour name; clear (0, 0, 0, 0) otherwise.
    static wisp::Color ToColor(const std::string& that);
    // First character in upper case, the rest unchanged.
    static std::string ToCapitalize(const std::string& that);
    // "SilverSurfer" gives "Silver Surfer": a space between a-z and a following A-Z.
    static std::string AddSpacesToSentence(const std::string& that);
    // "SilverSurfer" gives "silverSurfer".
    static std::string ToCamelCase(const std::string& that);
    // "SilverSurfer" gives "Silver surfer".
    static std::string EnumToString(const std::string& that);
};

} // namespace ks
