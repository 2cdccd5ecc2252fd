/*
 * Holds images as four bytes a pixel and converts them to and from float colours. LoadFile reads
 * the whole file into memory and passes it to Decode, which unpacks it with stb_image and turns
 * the rows over. The registration at the end offers LoadFile as the .png loader.
 */
#include "engine/render/Texture.h"

#include "engine/content/Resources.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb_image.h>

namespace wisp {

namespace {
// Clamping first keeps the result within a byte, and adding 0.5 rounds to nearest: 0.5 becomes
// 128, not 127.
uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
} // namespace

// The buffer is sized from the clamped members, which must stay declared before it.
Texture::Texture(int width, int height)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _data(size_t(_width) * size_t(_height) * 4, 0) {}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = Decode(bytes.data(), bytes.size(), error);
    if (!texture) error = file.string() + ": " + error;
    return texture;
}

std::shared_ptr<Texture> Texture::Decode(const uint8_t* bytes, size_t size, std::string& error) {
    // stb_image takes the length as an int, so larger sizes are refused before the cast.
    if (size == 0 || size > size_t(INT32_MAX)) {
        error = "not an image";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which the row size below relies on.
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason();
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(w, h);
    // Files store the top row first; textures keep the bottom row first.
    size_t row = size_t(w) * 4;
    // With three rows, file row 0 lands in row 2 and file row 2 in row 0.
    for (int y = 0; y < h; ++y) std::memcpy(&texture->_data[size_t(h - 1 - y) * row], pixels + size_t(y) * row, row);
    stbi_image_free(pixels);
    return texture;
}

Color Texture::GetPixel(int x, int y) const {
    // Offset does no range check, so both coordinates are clamped first: x = -3 reads column 0.
    size_t o = Offset(std::clamp(x, 0, _width - 1), std::clamp(y, 0, _height - 1));
    return Color(_data[o], _data[o + 1], _data[o + 2], _data[o + 3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    size_t o = Offset(x, y);
    for (int i = 0; i < 4; ++i) _data[o + size_t(i)] = ToByte(color[i]);
}

std::vector<Color> Texture::GetPixels() const {
    std::vector<Color> out;
    out.reserve(size_t(_width) * size_t(_height));
    for (size_t o = 0; o < _data.size(); o += 4)
        out.push_back(Color(_data[o], _data[o + 1], _data[o + 2], _data[o + 3]) / 255.0f);
    return out;
}

bool Texture::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != size_t(_width) * size_t(_height)) return false;
    for (size_t i = 0; i < colors.size(); ++i)
        for (int c = 0; c < 4; ++c) _data[i * 4 + size_t(c)] = ToByte(colors[i][c]);
    return true;
}

// The copy counts versions afresh from 1 and does not take over this texture's count.
std::shared_ptr<Texture> Texture::Duplicate() const {
    auto copy = std::make_shared<Texture>(_width, _height);
    copy->_data = _data;
    copy->filterMode = filterMode;
    copy->wrapMode = wrapMode;
    copy->SetIdentity(name(), path());
    return copy;
}

namespace {
// The constant exists to run the registration during static initialisation.
const bool g_registered = [] {
    Resources::RegisterLoader<Texture>({".png"}, [](const std::filesystem::path& file, std::string& error) {
        return std::shared_ptr<Asset>(Texture::LoadFile(file, error));
    });
    return true;
}();
} // namespace

} // namespace wisp
