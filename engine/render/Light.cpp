#include "engine/render/Light.h"

#include "engine/core/Transform.h"

namespace wisp {

Vec3 Light::direction() const { return transform().forward(); }

WISP_REGISTER(Light, [](auto& t) { t.Field("color", &Light::color).Field("intensity", &Light::intensity); })

} // namespace wisp
