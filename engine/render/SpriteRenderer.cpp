#include "engine/render/SpriteRenderer.h"

namespace wisp {

WISP_REGISTER(SpriteRenderer, [](auto& t) {
    t.template Base<Renderer>().Field("sprite", &SpriteRenderer::sprite).Field("color", &SpriteRenderer::color);
})

} // namespace wisp
