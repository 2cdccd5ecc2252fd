#include "engine/desktop/TextLayout.h"

namespace wisp {
namespace {

struct Line {
    size_t begin, end;  // code point range, end exclusive
    float width;        // at kBakeSize
};

float Advance(Font& font, const std::vector<uint32_t>& cps, size_t begin, size_t end) {
    float x = 0;
    for (size_t i = begin; i < end; ++i) {
        x += font.GetGlyph(cps[i]).advance;
        if (i + 1 < end) x += font.Kerning(cps[i], cps[i + 1]);
    }
    return x;
}

// Breaks at newlines, and at the last space that keeps a line within `maxWidth` (bake units).
std::vector<Line> BreakLines(Font& font, const std::vector<uint32_t>& cps, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    size_t start = 0;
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
            lineStart = cut + 1;
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<uint32_t> TextLayout::Decode(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

float TextLayout::Measure(Font& font, std::string_view utf8, float fontSize) {
    std::vector<uint32_t> cps = Decode(utf8);
    return Advance(font, cps, 0, cps.size()) * fontSize / Font::kBakeSize;
}

std::vector<PlacedGlyph> TextLayout::Place(Font& font, std::string_view utf8, const Rect& rect, float fontSize,
                                           TextAnchor alignment, bool wrap) {
    std::vector<PlacedGlyph> out;
    if (fontSize <= 0 || utf8.empty()) return out;
    float scale = fontSize / Font::kBakeSize;
    std::vector<uint32_t> cps = Decode(utf8);
    std::vector<Line> lines = BreakLines(font, cps, rect.width() / scale + 0.01f, wrap);

    int a = int(alignment);
    int column = a % 3;  // left, centre, right
    int row = a / 3;     // upper, middle, lower
    float lineHeight = font.lineHeight() * scale;
    float blockHeight = lineHeight * float(lines.size() - 1) + (font.ascent() - font.descent()) * scale;
    float top = row == 0 ? rect.max.y : row == 1 ? rect.center().y + blockHeight * 0.5f : rect.min.y + blockHeight;
    float baseline = top - font.ascent() * scale;

    for (const Line& line : lines) {
        float width = line.width * scale;
        float x = column == 0 ? rect.min.x : column == 1 ? rect.center().x - width * 0.5f : rect.max.x - width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph& g = font.GetGlyph(cps[i]);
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
