/*
 * Applies colour, alpha or material changes across a renderer's material slots, skipping empty
 * slots when it edits colours. Opacity is read from the first material but written to all of them.
 */
#include "kit/core/KsRendererExtensions.h"

#include <vector>

namespace ks {

void KsRendererExtensions::SetColor(wisp::Renderer& renderer, const wisp::Color& color) {
    for (const auto& m : renderer.materials())
        if (m) m->color = color;
}

float KsRendererExtensions::GetOpacity(wisp::Renderer& renderer) {
    auto m = renderer.material();
    return m ? m->color.a : 0.0f;
}

void KsRendererExtensions::SetOpacity(wisp::Renderer& renderer, float a) {
    for (const auto& m : renderer.materials())
        if (m) m->color.a = a;
}

void KsRendererExtensions::ChangeAllMaterial(wisp::Renderer& renderer,
                                             const std::shared_ptr<wisp::Material>& material) {
    // The list repeats one pointer per existing slot, so the slot count stays the same.
    renderer.SetSharedMaterials(
        std::vector<std::shared_ptr<wisp::Material>>(size_t(renderer.materialCount()), material));
}

} // namespace ks
