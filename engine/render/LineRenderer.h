#pragma once
// A ribbon through a list of points (beams, guides), facing the camera, its width and colour
// blended from start to end. Points are in world space, or in the entity's space when
// `useWorldSpace` is false.
#include "engine/render/Renderer.h"

#include <vector>

namespace wisp {

class LineRenderer : public Renderer {
public:
    WISP_TYPE(LineRenderer, Renderer)

    int positionCount() const { return int(positions.size()); }
    // Grows with points at the origin, or drops points from the end.
    void SetPositionCount(int count);
    // Out-of-range indices read as the origin and are ignored when writing.
    Vec3 GetPosition(int index) const;
    void SetPosition(int index, const Vec3& position);
    // A point in world space, whatever `useWorldSpace` says.
    Vec3 WorldPosition(int index) const;

    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = colors::White;
    Color endColor = colors::White;
};

}  // namespace wisp
