#pragma once
// Draws a sprite as a flat picture in the scene, tinted by `color`, in the entity's xy plane.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace wisp {

class SpriteRenderer : public Renderer {
public:
    WISP_TYPE(SpriteRenderer, Renderer)
    AssetRef<Sprite> sprite;
    Color color = colors::White;
};

}  // namespace wisp
