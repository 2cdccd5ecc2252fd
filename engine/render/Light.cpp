/*
 * Takes the light's direction from its transform and lists its reflected fields.
 */
#include "engine/render/Light.h"
#include "engine/content/Reflection.h"

#include "engine/core/Transform.h"

namespace wisp {

Vec3 Light::direction() const { return transform().forward(); }

WISP_FIELDS(Light, color, intensity)

}  // namespace wisp
