#pragma once
// Places the glyphs of a text inside a rectangle: lines broken at '\n' and wrapped at spaces
// to the rectangle's width, aligned as the Text element asks. Text taller than its rectangle
// runs over it, as UI text does. One layout serves many texts: its buffers are kept between
// them, so laying out a frame's texts allocates nothing once they have grown.
#include "engine/desktop/Font.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

#include <string_view>
#include <vector>

namespace wisp {

struct PlacedGlyph {
    Rect quad;  // screen pixels, y up
    Vec2 uvTopLeft;
    Vec2 uvBottomRight;
};

class TextLayout {
public:
    // `fontSize` in the same units as `rect` (one em). The glyphs stay valid until the next call.
    const std::vector<PlacedGlyph>& Place(Font& font, std::string_view utf8, const Rect& rect, float fontSize,
                                          TextAnchor alignment, bool wrap = true);
    // Width of one line of text at `fontSize`.
    static float Measure(Font& font, std::string_view utf8, float fontSize);
    // Code points of UTF-8 text into `out` (replacing what it held); broken bytes become U+FFFD.
    static void Decode(std::string_view utf8, std::vector<uint32_t>& out);

private:
    struct Line {
        size_t begin, end;  // code point range, end exclusive
        float width;        // at kBakeSize
    };
    void BreakLines(Font& font, float maxWidth, bool wrap);

    std::vector<uint32_t> _codepoints;
    std::vector<Line> _lines;
    std::vector<PlacedGlyph> _glyphs;
};

}  // namespace wisp
