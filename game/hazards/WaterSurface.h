#pragma once
// A stretch of water over a gap in the track: a solid sheet on the "Swim" layer, which only a
// swimmer's keel meets, so other runners sink through it into the gap's "Death" zone. It starts
// at its origin and reaches `length` forward; `width` across, centred.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

namespace wisp {
class Transform;
}  // namespace wisp

class WaterSurface : public KSBehaviour {
public:
    WISP_TYPE(WaterSurface, KSBehaviour)

    // The layer shared by water sheets and keels.
    static const char* const LAYER;
    // Depth of the solid sheet below the surface.
    static constexpr float THICKNESS = 0.2f;

    float length = 4;
    float width = 3;
    // The visible water, a unit box stretched to the sheet.
    wisp::Ref<wisp::Transform> surface;

    void Awake() override;
};
