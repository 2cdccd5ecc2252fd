/*
 * Keeps the line's points behind index checks and converts them to world space on request.
 */
#include "engine/render/LineRenderer.h"
#include "engine/content/Reflection.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace wisp {

// A negative count becomes 0 first, as the cast to size_t would make it huge.
void LineRenderer::SetPositionCount(int count) { positions.resize(size_t(std::max(count, 0)), Vec3(0)); }

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[size_t(index)] : Vec3(0);
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
    if (index >= 0 && index < positionCount()) positions[size_t(index)] = position;
}

// In local space an out-of-range index gives the transformed origin, not the world origin.
Vec3 LineRenderer::WorldPosition(int index) const {
    Vec3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

WISP_FIELDS(LineRenderer, positions, useWorldSpace, startWidth, endWidth, startColor, endColor)

}  // namespace wisp
