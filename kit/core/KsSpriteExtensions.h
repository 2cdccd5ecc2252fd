#pragma once
// Copies of sprites that can be edited without touching the original's pixels.
#include "engine/render/Sprite.h"

#include <memory>

namespace ks {

class KsSpriteExtensions {
public:
    KsSpriteExtensions() = delete;

    // A sprite over a pixel copy of the whole texture, pivot at its centre; null for a
    // sprite without a texture.
    static std::shared_ptr<wisp::Sprite> Duplicate(const wisp::Sprite& sprite);
};

} // namespace ks
