/*
 * Turns code points into signed-distance glyphs packed in a single-channel atlas that is kept in
 * memory and copied to a GL texture on demand. Looking up a glyph renders and caches it and marks
 * the atlas as changed; asking for the texture uploads it. Glyphs should therefore be looked up
 * before the texture is fetched for drawing. Loading needs no GL context, but fetching the texture
 * does.
 */
#include "engine/desktop/Font.h"

#include "engine/content/Resources.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace wisp {

namespace fs = std::filesystem;

fs::path Font::DefaultPath() {
    std::error_code ec;
    fs::path folder = Resources::Root() / "Fonts";
    // The error code overload makes a missing folder fall through to the system font instead of
    // throwing. With several fonts present, the first one the directory lists is taken, and that
    // order is unspecified.
    if (fs::is_directory(folder, ec))
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == ".ttf") return entry.path();
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::unique_ptr<Font> Font::Load(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + file.string();
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    // stb_truetype keeps a pointer into this buffer, so the bytes must stay unchanged for as long
    // as the font is used.
    font->_bytes.assign(std::istreambuf_iterator<char>(in), {});
    font->_info = std::make_unique<stbtt_fontinfo>();
    const unsigned char* data = font->_bytes.data();
    int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (font->_bytes.empty() || offset < 0 || !stbtt_InitFont(font->_info.get(), data, offset)) {
        error = file.string() + " is not a TrueType font";
        return nullptr;
    }
    font->_scale = stbtt_ScaleForMappingEmToPixels(font->_info.get(), kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(font->_info.get(), &ascent, &descent, &gap);
    font->_ascent = float(ascent) * font->_scale;
    font->_descent = float(descent) * font->_scale;
    font->_lineGap = float(gap) * font->_scale;
    font->_atlas.assign(size_t(kAtlasSize) * kAtlasSize, 0);
    return font;
}

Font::~Font() {
    if (_texture) glDeleteTextures(1, &_texture);
}

// Packs boxes left to right in rows, each row as tall as its tallest box, with one texel between
// neighbours so linear filtering does not mix them. From the start, a 30 x 40 box goes to (1, 1)
// and the next begins at x = 32. Once that row is full, the next starts at y = 1 + 40 + 1 = 42.
bool Font::Place(int width, int height, int& x, int& y) {
    if (width + 2 > kAtlasSize || height + 2 > kAtlasSize) return false;
    if (_shelfX + width + 1 > kAtlasSize) {
        _shelfX = 1;
        _shelfY += _shelfHeight + 1;
        _shelfHeight = 0;
    }
    if (_shelfY + height + 1 > kAtlasSize) return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += width + 1;
    _shelfHeight = std::max(_shelfHeight, height);
    return true;
}

// The returned reference stays valid while more glyphs are added, since unordered_map does not
// move its elements when it grows.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint) {
    auto it = _glyphs.find(codepoint);
    if (it != _glyphs.end()) return it->second;
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(_info.get(), int(codepoint), &advance, &bearing);
    g.advance = float(advance) * _scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    const unsigned char onEdge = 128;
    // The field is 128 on the outline and changes by 128 / 6, about 21.3, per pixel, so it reaches
    // 0 at the edge of the padding. The result is null for a glyph without an outline, such as a
    // space, which then keeps only its advance.
    unsigned char* sdf = _full ? nullptr
                               : stbtt_GetCodepointSDF(_info.get(), _scale, int(codepoint), kPadding, onEdge,
                                                       float(onEdge) / kPadding, &w, &h, &xoff, &yoff);
    int x = 0, y = 0;
    if (sdf && Place(w, h, x, y)) {
        for (int row = 0; row < h; ++row)
            std::copy_n(sdf + size_t(row) * w, w, _atlas.begin() + ptrdiff_t(size_t(y + row) * kAtlasSize + x));
        g.x0 = float(xoff);
        g.x1 = float(xoff + w);
        // stb_truetype measures the offset downwards from the baseline, so the signs flip here. An
        // offset of -40 with height 50 gives y1 = 40 and y0 = -10.
        g.y1 = float(-yoff);
        g.y0 = float(-(yoff + h));
        g.u0 = float(x) / kAtlasSize;
        g.u1 = float(x + w) / kAtlasSize;
        g.v0 = float(y) / kAtlasSize;
        g.v1 = float(y + h) / kAtlasSize;
        g.visible = true;
        _dirty = true;
    } else if (sdf) {
        // The atlas is full: later glyphs draw as blanks rather than overwrite others.
        _full = true;
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    // Blank glyphs are cached too, so they are not tried again.
    return _glyphs.emplace(codepoint, g).first->second;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    return float(stbtt_GetCodepointKernAdvance(_info.get(), int(left), int(right))) * _scale;
}

GLuint Font::Texture() {
    if (!_texture) {
        glGenTextures(1, &_texture);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // The flag starts out true, so the first call allocates the texture even before a glyph
    // exists. Later uploads send the whole atlas again.
    if (_dirty) {
        glBindTexture(GL_TEXTURE_2D, _texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, _atlas.data());
        _dirty = false;
    }
    return _texture;
}

}  // namespace wisp
