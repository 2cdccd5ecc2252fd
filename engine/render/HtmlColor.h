#pragma once
// Colours written as in HTML: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (alpha opaque when
// absent) or one of the common colour names ("red", "lightblue", "grey", ... any case).
#include "engine/render/Color.h"

#include <string_view>

namespace wisp {

class HtmlColor {
public:
    HtmlColor() = delete;
    // Leaves `color` unchanged and returns false when the text is not a colour.
    static bool TryParse(std::string_view text, Color& color);
};

} // namespace wisp
