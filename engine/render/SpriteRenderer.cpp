/*
 * Registers the sprite and its tint as reflected fields.
 */
#include "engine/render/SpriteRenderer.h"
#include "engine/content/Reflection.h"

namespace wisp {

WISP_FIELDS(SpriteRenderer, sprite, color)

}  // namespace wisp
