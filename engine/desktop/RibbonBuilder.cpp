/*
 * Every shape ends up as quads of two triangles appended to the caller's list, which is never
 * cleared here, so a caller can note the list's size beforehand and know which vertices are its
 * own. Each builder works out four corners with matching uvs and colours and leaves the splitting
 * to one shared helper.
 */
#include "engine/desktop/RibbonBuilder.h"

namespace wisp {
namespace {

// Corners must go round the edge in order: both triangles share the diagonal from 0 to 2.
void PushQuad(const Vec3 (&p)[4], const Vec2 (&uv)[4], const Color (&c)[4], std::vector<ColorVertex>& out) {
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({p[i], uv[i], c[i]});
}

}  // namespace

void RibbonBuilder::Strip(const std::vector<Vec3>& points, const std::vector<float>& widths,
                          const std::vector<Color>& colors, const Vec3& eye, std::vector<ColorVertex>& out) {
    size_t n = points.size();
    if (n < 2 || widths.size() != n || colors.size() != n) return;
    // Half the width across the ribbon at point i, facing the eye.
    auto sideAt = [&](size_t i) {
        // The direction runs from the previous to the next point, clamped at the ends, so point 0
        // uses p1 - p0.
        Vec3 tangent = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
        Vec3 toEye = eye - points[i];
        Vec3 side = glm::cross(tangent, toEye);
        float length = glm::length(side);
        if (length < 1e-6f) {  // looking along the ribbon: any side across it will do
            side = glm::cross(tangent, Vec3(0, 1, 0));
            length = glm::length(side);
        }
        // Coinciding points, or a vertical ribbon seen end on, give zero width here instead of a
        // division by zero.
        return length < 1e-6f ? Vec3(0) : side / length * (widths[i] * 0.5f);
    };
    Vec3 side0 = sideAt(0);
    for (size_t i = 0; i + 1 < n; ++i) {
        Vec3 side1 = sideAt(i + 1);
        float u0 = float(i) / float(n - 1), u1 = float(i + 1) / float(n - 1);
        Vec3 p[4] = {points[i] - side0, points[i + 1] - side1, points[i + 1] + side1, points[i] + side0};
        Vec2 uv[4] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
        Color c[4] = {colors[i], colors[i + 1], colors[i + 1], colors[i]};
        PushQuad(p, uv, c, out);
        // Neighbouring quads reuse the same side vector, so their shared edge has no crack.
        side0 = side1;
    }
}

void RibbonBuilder::Billboard(const Vec3& centre, float size, const Color& color, const Vec3& right, const Vec3& up,
                              std::vector<ColorVertex>& out) {
    Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
    Vec3 p[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color c[4] = {color, color, color, color};
    PushQuad(p, uv, c, out);
}

void RibbonBuilder::Quad(const Mat4& world, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color,
                         std::vector<ColorVertex>& out) {
    auto at = [&](float x, float y) { return Vec3(world * Vec4(x, y, 0, 1)); };
    Vec3 p[4] = {at(min.x, min.y), at(max.x, min.y), at(max.x, max.y), at(min.x, max.y)};
    Vec2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    Color c[4] = {color, color, color, color};
    PushQuad(p, uv, c, out);
}

}  // namespace wisp
