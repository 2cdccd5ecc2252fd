#pragma once
// Geometry built on the CPU every frame for what moves too much to keep on the GPU: ribbons
// facing the camera (lines, trails), particle billboards and sprite quads. Triangles are
// appended to one vertex list in world space.
#include "engine/render/Color.h"

#include <vector>

namespace wisp {

struct ColorVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

class RibbonBuilder {
public:
    // A strip through `points` facing `eye`: widths and colours per point (same count).
    // Fewer than two points draw nothing.
    static void Strip(const std::vector<Vec3>& points, const std::vector<float>& widths,
                      const std::vector<Color>& colors, const Vec3& eye, std::vector<ColorVertex>& out);
    // A square of side `size` at `centre` in the plane of `right` and `up` (unit vectors).
    static void Billboard(const Vec3& centre, float size, const Color& color, const Vec3& right, const Vec3& up,
                          std::vector<ColorVertex>& out);
    // The rectangle [min, max] of the entity's xy plane.
    static void Quad(const Mat4& world, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color,
                     std::vector<ColorVertex>& out);
};

}  // namespace wisp
