#pragma once
// A directional light: shines along its entity's +z, everywhere at once.
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace wisp {

class Light : public Component {
public:
    WISP_TYPE(Light, Component)

    Color color = colors::White;
    float intensity = 1;

    // World direction the light travels in.
    Vec3 direction() const;
};

}  // namespace wisp
