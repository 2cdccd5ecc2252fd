/*
 * Copies a sprite by duplicating its texture; only the texture is carried over to the new sprite.
 */
#include "kit/core/KsSpriteExtensions.h"

#include "kit/core/KsTextureExtensions.h"

namespace ks {

std::shared_ptr<wisp::Sprite> KsSpriteExtensions::Duplicate(const wisp::Sprite& sprite) {
    if (!sprite.texture()) return nullptr;
    return std::make_shared<wisp::Sprite>(KsTextureExtensions::Duplicate(*sprite.texture()));
}

} // namespace ks
