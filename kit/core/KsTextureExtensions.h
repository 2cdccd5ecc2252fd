#pragma once
// Pixel copies and colour replacement on textures.
#include "engine/render/Texture.h"

#include <memory>

namespace ks {

class KsTextureExtensions {
public:
    KsTextureExtensions() = delete;

    // Same size, a copy of the pixels.
    static std::shared_ptr<wisp::Texture> Duplicate(const wisp::Texture& texture);
    // A copy whose pixels are also published to the GPU. Every texture here keeps its pixels
    // on the CPU, so no render target round trip is needed to read them.
    static std::shared_ptr<wisp::Texture> DuplicateReadable(const wisp::Texture& texture);
    // Every pixel equal to `color` becomes `colorReplace`; the change is not published to the
    // GPU (call Apply() for that).
    static void ReplaceColor(wisp::Texture& texture, const wisp::Color& color, const wisp::Color& colorReplace);
};

} // namespace ks
