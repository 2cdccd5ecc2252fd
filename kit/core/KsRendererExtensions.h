#pragma once
// Colour and material changes on one renderer. Colour changes go to the renderer's own copies
// of its materials, so objects sharing a material keep theirs.
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace ks {

class KsRendererExtensions {
public:
    KsRendererExtensions() = delete;

    static void SetColor(wisp::Renderer& renderer, const wisp::Color& color);
    // The alpha of the first material's colour; 0 for a renderer without materials.
    static float GetOpacity(wisp::Renderer& renderer);
    // Every material's alpha, keeping its RGB.
    static void SetOpacity(wisp::Renderer& renderer, float a);
    // Every material slot becomes `material`.
    static void ChangeAllMaterial(wisp::Renderer& renderer, const std::shared_ptr<wisp::Material>& material);
};

} // namespace ks
