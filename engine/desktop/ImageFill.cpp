/*
 * Builds the fan by walking along the sweep from its start angle and casting a ray from the pivot
 * at each stop. The stops are the two ends of the covered part and the rectangle's corners between
 * them, since the outline bends only there. Exit turns each stop into a point on the rectangle's
 * edge.
 */
#include "engine/desktop/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wisp {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Where a ray from `from` (inside or on the rectangle) leaves it.
Vec2 Exit(const Rect& r, Vec2 from, float angle) {
    Vec2 d{std::cos(angle), std::sin(angle)};
    float t = 1e30f;
    // Components below 1e-6 count as zero. The sine of 2 * kPi is not exactly 0 in floats, and
    // with the pivot on the top edge that trace of upward direction would end the ray at once.
    if (d.x > 1e-6f) t = std::min(t, (r.max.x - from.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.min.x - from.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.max.y - from.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.min.y - from.y) / d.y);
    if (t > 1e29f) t = 0;
    return from + d * t;
}

}  // namespace

void ImageFill::RadialFan(const Rect& r, FillMethod method, int origin, float amount, bool clockwise,
                          std::vector<Vec2>& fan) {
    fan.clear();
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || r.width() <= 0 || r.height() <= 0) return;
    // Wraps any origin into 0 to 3, negative ones too: -1 becomes 3.
    origin = ((origin % 4) + 4) % 4;
    Vec2 pivot = r.center();
    float sweep = 2 * kPi;
    float lo = 0;  // the sweep covers [lo, lo + sweep]
    float start = 0;
    float direction = clockwise ? -1.0f : 1.0f;
    if (method == FillMethod::Radial360) {
        const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
        start = starts[origin];
    } else {
        const bool half = method == FillMethod::Radial180;
        sweep = half ? kPi : kPi / 2;
        if (half) {
            const Vec2 pivots[4] = {
                {r.center().x, r.min.y}, {r.min.x, r.center().y}, {r.center().x, r.max.y}, {r.max.x, r.center().y}};
            const float los[4] = {0, -kPi / 2, kPi, kPi / 2};
            pivot = pivots[origin];
            lo = los[origin];
        } else {
            const Vec2 pivots[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
            const float los[4] = {0, -kPi / 2, kPi, kPi / 2};
            pivot = pivots[origin];
            lo = los[origin];
        }
        // A clockwise fill starts at the far end and walks back. Radial90 at origin 0 covers 0 to
        // 90 degrees, so clockwise at amount 0.5 it runs from 90 down to 45.
        start = clockwise ? lo + sweep : lo;
    }
    float covered = sweep * amount;

    // Angles to visit, as distances along the sweep: its ends and the corners inside it.
    float steps[6] = {0, covered};  // kept in order as they come
    size_t count = 2;
    // Insertion keeps the stops sorted; two ends and at most four corners fit the six places.
    auto insert = [&](float s) {
        size_t i = count++;
        for (; i > 0 && steps[i - 1] > s; --i) steps[i] = steps[i - 1];
        steps[i] = s;
    };
    const Vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    for (const Vec2& c : corners) {
        Vec2 d = c - pivot;
        // In Radial90 the pivot is itself a corner, and a zero vector has no angle.
        if (glm::length(d) < 1e-4f) continue;
        float s = (std::atan2(d.y, d.x) - start) * direction;
        s = std::fmod(s, 2 * kPi);
        if (s < 0) s += 2 * kPi;
        // A corner that coincides with an end of the sweep would only repeat that point.
        if (s > 1e-5f && s < covered - 1e-5f) insert(s);
    }

    fan.push_back(pivot);
    // Half a Radial360 on a square, counter-clockwise from the bottom, stops at 0, 45, 135 and 180
    // degrees: bottom middle, bottom right, top right, top middle.
    for (size_t i = 0; i < count; ++i) fan.push_back(Exit(r, pivot, start + direction * steps[i]));
}

}  // namespace wisp
