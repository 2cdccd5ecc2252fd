#pragma once
// A rectangle of a texture drawn as a flat picture (portraits, icons, UI images).
// A PNG in content loads as a sprite over the whole image with its pivot at the centre.
#include "engine/content/Asset.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace wisp {

class Sprite : public Asset {
public:
    const char* TypeName() const override { return "Sprite"; }

    // In pixels from the bottom-left corner of the texture.
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    // `pivot` is normalised over the rectangle ((0.5, 0.5) the centre).
    Sprite(AssetRef<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    // Over the whole texture.
    explicit Sprite(AssetRef<Texture> texture);

    static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& file, std::string& error);

    const AssetRef<Texture>& texture() const { return _texture; }
    const Rect& rect() const { return _rect; }
    Vec2 pivot() const { return _pivot; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    // Size in world units.
    Vec2 size() const { return Vec2(_rect.width, _rect.height) / _pixelsPerUnit; }
    // Texture coordinates of the bottom-left and top-right corners.
    Vec2 uvMin() const;
    Vec2 uvMax() const;

private:
    AssetRef<Texture> _texture;
    Rect _rect;
    Vec2 _pivot;
    float _pixelsPerUnit;
};

} // namespace wisp
