#pragma once
// A TrueType font drawn from signed-distance glyphs: each glyph is rendered once, on first
// use, into a shared atlas at a fixed size, and scales cleanly to any text size. Any code
// point the font has can show up (names, translations); missing ones draw the font's box.
#include "engine/desktop/GlApi.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace wisp {

class Font {
public:
    // Glyphs are rendered at this many pixels per em.
    static constexpr float kBakeSize = 48;
    // Distance field spread in atlas pixels on each side of an outline.
    static constexpr int kPadding = 6;
    static constexpr int kAtlasSize = 1024;

    // Placement of one glyph, in pixels at kBakeSize, y up from the baseline.
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates (v0 the top edge)
        float advance = 0;
        bool visible = false;  // has a quad (spaces have none)
    };

    // Null with the reason in `error` when the file cannot be read or is not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file, std::string& error);
    // content/Fonts/ when it holds a font, else DejaVu Sans from the system.
    static std::filesystem::path DefaultPath();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const Glyph& GetGlyph(uint32_t codepoint);
    float Kerning(uint32_t left, uint32_t right) const;
    // Metrics in pixels at kBakeSize.
    float ascent() const { return _ascent; }
    float descent() const { return _descent; }  // negative
    float lineHeight() const { return _ascent - _descent + _lineGap; }

    // The atlas texture, with glyphs rendered since the last call uploaded.
    GLuint Texture();
    // Glyphs rendered so far (a text drawn twice renders nothing new).
    size_t glyphCount() const { return _glyphs.size(); }

private:
    Font() = default;
    bool Place(int width, int height, int& x, int& y);

    std::vector<unsigned char> _bytes;
    std::unique_ptr<stbtt_fontinfo> _info;
    float _scale = 1;
    float _ascent = 0, _descent = 0, _lineGap = 0;
    std::unordered_map<uint32_t, Glyph> _glyphs;
    std::vector<uint8_t> _atlas;
    int _shelfX = 1, _shelfY = 1, _shelfHeight = 0;
    bool _full = false;
    bool _dirty = true;
    GLuint _texture = 0;
};

}  // namespace wisp
