#include "engine/tween/MaterialTween.h"

#include "engine/render/Material.h"

namespace wisp {

// The tween checks its target before every read and write, so the raw pointer is never stale.
Tween MaterialTween::Color(const std::shared_ptr<Material>& material, const wisp::Color& end, float duration) {
    if (!material) return {};
    Material* m = material.get();
    return Tween::ToColor([m] { return m->color; }, [m](Vec4 c) { m->color = c; }, end, duration)
        .SetTarget(std::shared_ptr<const Asset>(material));
}

Tween MaterialTween::Alpha(const std::shared_ptr<Material>& material, float endAlpha, float duration) {
    if (!material) return {};
    Material* m = material.get();
    return Tween::ToAlpha([m] { return m->color; }, [m](Vec4 c) { m->color = c; }, endAlpha, duration)
        .SetTarget(std::shared_ptr<const Asset>(material));
}

} // namespace wisp
