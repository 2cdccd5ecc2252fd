#include "game/hazards/WaterSurface.h"

#include "engine/content/Reflection.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

using namespace wisp;

const char* const WaterSurface::LAYER = "Swim";

namespace {
// Named before any content loads: templates name the layer, and the physics settings that
// keep it apart from the runners are read only when the physics world starts.
[[maybe_unused]] const int g_swimLayer = Layers::Define(WaterSurface::LAYER);
// The visible water lies a little below the track's surface.
constexpr float kSurfaceDrop = 0.04f;
constexpr float kSurfaceDepth = 0.02f;
}  // namespace

void WaterSurface::Awake() {
    if (auto* sheet = GetComponent<BoxCollider>()) {
        sheet->SetSize({width, THICKNESS, length});
        sheet->SetCenter({0, -THICKNESS / 2, length / 2});
    }
    if (surface) {
        surface->SetLocalPosition({0, -kSurfaceDrop, length / 2});
        surface->SetLocalScale({width, kSurfaceDepth, length});
    }
}

WISP_FIELDS(WaterSurface, length, width, surface)
