/*
 * Builds sprites over a texture and turns their pixel rectangles into texture coordinates.
 * LoadFile decodes through Texture and covers the whole image, and the registration at the end
 * offers it as the .png loader.
 */
#include "engine/render/Sprite.h"

#include "engine/content/Resources.h"

namespace wisp {

// A density of 0 or less becomes 100, because size() divides by it.
Sprite::Sprite(AssetRef<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit)
    : _texture(std::move(texture)), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100) {}

Sprite::Sprite(AssetRef<Texture> texture)
    : Sprite(texture, {0, 0, texture ? float(texture->width()) : 0, texture ? float(texture->height()) : 0}) {}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path& file, std::string& error) {
    auto texture = Texture::LoadFile(file, error);
    if (!texture) return nullptr;
    return std::make_shared<Sprite>(std::move(texture));
}

Vec2 Sprite::uvMin() const {
    if (!_texture) return Vec2(0);
    return Vec2(_rect.x / float(_texture->width()), _rect.y / float(_texture->height()));
}

// For a rectangle at x 32, 64 wide, on a 256 pixel texture, u runs from 0.125 to 0.375.
Vec2 Sprite::uvMax() const {
    if (!_texture) return Vec2(1);
    return Vec2((_rect.x + _rect.width) / float(_texture->width()), (_rect.y + _rect.height) / float(_texture->height()));
}

namespace {
const bool g_registered = [] {
    Resources::RegisterLoader<Sprite>({".png"}, [](const std::filesystem::path& file, std::string& error) {
        return std::shared_ptr<Asset>(Sprite::LoadFile(file, error));
    });
    return true;
}();
} // namespace

} // namespace wisp
