/*
 * Walks the renderer list once on Awake, skipping empty entries and renderers that yield no
 * material.
 */
#include "game/characters/BodyTint.h"

#include "engine/content/Reflection.h"
#include "engine/render/Renderer.h"

using namespace wisp;

void BodyTint::Awake() {
    for (const Ref<Renderer>& r : renderers)
        if (r)
            if (AssetRef<Material> own = r->material()) own->color = color;
}

WISP_FIELDS(BodyTint, renderers, color)
