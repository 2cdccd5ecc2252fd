#pragma once
// Colour tweens on a material. The material is the target: Tween::Kill(material.get()) ends
// them, and they end silently once nothing holds the material any more.
#include "engine/render/Color.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace wisp {

class Material;

class MaterialTween {
public:
    MaterialTween() = delete;
    static Tween Color(const std::shared_ptr<Material>& material, const wisp::Color& end, float duration);
    // Alpha only; RGB stays as it is.
    static Tween Alpha(const std::shared_ptr<Material>& material, float endAlpha, float duration);
};

} // namespace wisp
