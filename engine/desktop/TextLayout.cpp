/*
 * Turns UTF-8 text into positioned glyph quads. Place decodes the bytes into _codepoints,
 * BreakLines splits those into _lines of index ranges, and Place walks the lines to fill _glyphs.
 * Lines are measured in the font's bake units, so the rectangle's width is divided by the scale
 * before breaking and the results are multiplied by it afterwards. Each Place call reuses the
 * three buffers; Measure and Decode are static and do not touch them.
 */
#include "engine/desktop/TextLayout.h"

namespace wisp {
namespace {

// Kerning is added only between pairs inside the range, so a line's last glyph is not kerned
// against the next line's first. An empty range is 0 wide.
float Advance(Font& font, const std::vector<uint32_t>& cps, size_t begin, size_t end) {
    float x = 0;
    for (size_t i = begin; i < end; ++i) {
        x += font.GetGlyph(cps[i]).advance;
        if (i + 1 < end) x += font.Kerning(cps[i], cps[i + 1]);
    }
    return x;
}

// The code point starting at byte `i`, and how many bytes it takes.
uint32_t Next(std::string_view s, size_t i, size_t& length) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many bytes follow: 110 one, 1110 two, 11110 three. A
    // stray continuation byte gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // The length stays 1 until the whole sequence has been checked, so after a broken or cut-off
    // one decoding resumes at the very next byte and callers' loops still advance.
    length = 1;
    if (extra < 0 || i + size_t(extra) >= s.size()) return 0xFFFD;
    // The mask keeps the lead byte's payload. For E2 82 AC, extra is 2 and the mask 0x0F: 2, then
    // 0x82, then 0x20AC.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((cc & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (cc & 0x3F);
    }
    length = size_t(extra) + 1;
    return cp;
}

}  // namespace

// Breaks at newlines, and at the last space that keeps a line within `maxWidth` (bake units).
void TextLayout::BreakLines(Font& font, float maxWidth, bool wrap) {
    const std::vector<uint32_t>& cps = _codepoints;
    std::vector<Line>& lines = _lines;
    lines.clear();
    size_t start = 0;
    // The end itself is a valid start, so a final newline adds an empty line: "a\n" gives the
    // ranges [0, 1) and [2, 2).
    while (start <= cps.size()) {
        size_t end = start;
        while (end < cps.size() && cps[end] != '\n') ++end;
        // One paragraph [start, end): wrap it.
        size_t lineStart = start;
        while (true) {
            float width = Advance(font, cps, lineStart, end);
            if (!wrap || width <= maxWidth) {
                lines.push_back({lineStart, end, width});
                break;
            }
            size_t cut = end;
            // Stops short of lineStart, so a leading space is never the cut and no empty line
            // comes before it.
            for (size_t i = end; i > lineStart + 1; --i)
                if (cps[i - 1] == ' ' && Advance(font, cps, lineStart, i - 1) <= maxWidth) {
                    cut = i - 1;
                    break;
                }
            if (cut == end) {  // no space that fits: break at the first space, or not at all
                for (size_t i = lineStart + 1; i < end; ++i)
                    if (cps[i] == ' ') {
                        cut = i;
                        break;
                    }
                if (cut == end) {
                    lines.push_back({lineStart, end, width});
                    break;
                }
            }
            lines.push_back({lineStart, cut, Advance(font, cps, lineStart, cut)});
            // The space at the cut belongs to neither line.
            lineStart = cut + 1;
        }
        start = end + 1;
    }
}

void TextLayout::Decode(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t i = 0, length = 0; i < s.size(); i += length) out.push_back(Next(s, i, length));
}

float TextLayout::Measure(Font& font, std::string_view utf8, float fontSize) {
    float x = 0;
    uint32_t previous = 0;
    for (size_t i = 0, length = 0; i < utf8.size(); i += length) {
        uint32_t cp = Next(utf8, i, length);
        if (i > 0) x += font.Kerning(previous, cp);
        x += font.GetGlyph(cp).advance;
        previous = cp;
    }
    return x * fontSize / Font::kBakeSize;
}

const std::vector<PlacedGlyph>& TextLayout::Place(Font& font, std::string_view utf8, const Rect& rect,
                                                  float fontSize, TextAnchor alignment, bool wrap) {
    std::vector<PlacedGlyph>& out = _glyphs;
    out.clear();
    if (fontSize <= 0 || utf8.empty()) return out;
    float scale = fontSize / Font::kBakeSize;
    Decode(utf8, _codepoints);
    const std::vector<uint32_t>& cps = _codepoints;
    // The small slack keeps rounding from wrapping a text whose rectangle was sized to its exact
    // width.
    BreakLines(font, rect.width() / scale + 0.01f, wrap);
    const std::vector<Line>& lines = _lines;

    int a = int(alignment);
    // Relies on TextAnchor's values running row by row, three columns each: 5 is column 2, row 1,
    // so right and middle.
    int column = a % 3;  // left, centre, right
    int row = a / 3;     // upper, middle, lower
    float lineHeight = font.lineHeight() * scale;
    // Three lines count two line heights plus one ascent-to-descent span, so the spacing below the
    // last line does not shift centred or lower text.
    float blockHeight = lineHeight * float(lines.size() - 1) + (font.ascent() - font.descent()) * scale;
    float top = row == 0 ? rect.max.y : row == 1 ? rect.center().y + blockHeight * 0.5f : rect.min.y + blockHeight;
    float baseline = top - font.ascent() * scale;

    for (const Line& line : lines) {
        float width = line.width * scale;
        float x = column == 0 ? rect.min.x : column == 1 ? rect.center().x - width * 0.5f : rect.max.x - width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph& g = font.GetGlyph(cps[i]);
            // A glyph without a picture gets no quad but still moves the pen below.
            if (g.visible)
                out.push_back(
                    {Rect{{x + g.x0 * scale, baseline + g.y0 * scale}, {x + g.x1 * scale, baseline + g.y1 * scale}},
                     {g.u0, g.v0},
                     {g.u1, g.v1}});
            x += g.advance * scale;
            if (i + 1 < line.end) x += font.Kerning(cps[i], cps[i + 1]) * scale;
        }
        baseline -= lineHeight;
    }
    return out;
}

}  // namespace wisp
