/*
 * Copies textures and swaps one colour for another on the pixel data.
 */
#include "kit/core/KsTextureExtensions.h"

#include <glm/gtx/norm.hpp>

namespace ks {

std::shared_ptr<wisp::Texture> KsTextureExtensions::Duplicate(const wisp::Texture& texture) {
    return texture.Duplicate();
}

std::shared_ptr<wisp::Texture> KsTextureExtensions::DuplicateReadable(const wisp::Texture& texture) {
    auto copy = texture.Duplicate();
    copy->Apply();
    return copy;
}

void KsTextureExtensions::ReplaceColor(wisp::Texture& texture, const wisp::Color& color,
                                       const wisp::Color& colorReplace) {
    std::vector<wisp::Color> pixels = texture.GetPixels();
    for (wisp::Color& p : pixels)
        if (glm::length2(p - color) < 1e-10f) p = colorReplace;
    texture.SetPixels(pixels);
}

} // namespace ks
