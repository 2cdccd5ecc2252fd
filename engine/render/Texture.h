#pragma once
// An RGBA8 image: pixels readable and writable on the CPU. The desktop renderer keeps a GPU
// copy and refreshes it when `version()` changes, which only `Apply()` does (pixel writes
// alone stay on the CPU, as in engines that separate the two).
#include "engine/content/Asset.h"
#include "engine/render/Color.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wisp {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture : public Asset {
public:
    const char* TypeName() const override { return "Texture"; }

    // A transparent black image; sizes below 1 become 1.
    Texture(int width, int height);

    // Decodes a PNG (or another format stb_image reads); null and `error` on failure.
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file, std::string& error);
    static std::shared_ptr<Texture> Decode(const uint8_t* bytes, size_t size, std::string& error);

    int width() const { return _width; }
    int height() const { return _height; }

    // Row 0 is the bottom row of the image (the origin of texture coordinates).
    // Coordinates outside the image clamp to its border when reading and are ignored when writing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    // Every pixel, row by row from the bottom.
    std::vector<Color> GetPixels() const;
    // Needs width × height colours; returns false and changes nothing otherwise.
    bool SetPixels(const std::vector<Color>& colors);
    // Raw RGBA8 bytes in the same order.
    const std::vector<uint8_t>& data() const { return _data; }

    // Publishes the pixel changes to the GPU copy.
    void Apply() { ++_version; }
    uint32_t version() const { return _version; }

    // A new texture with a copy of the pixels and the same sampling settings.
    std::shared_ptr<Texture> Duplicate() const;

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

private:
    size_t Offset(int x, int y) const { return (size_t(y) * size_t(_width) + size_t(x)) * 4; }

    int _width;
    int _height;
    std::vector<uint8_t> _data;
    uint32_t _version = 1;
};

} // namespace wisp
