#pragma once
// Axis-aligned rectangle in screen pixels (y up) or canvas units.
#include "engine/math/Math.h"

namespace wisp {

struct Rect {
    Vec2 min{0};
    Vec2 max{0};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Edges included, so neighbouring widgets both see a point on their shared edge; an empty
    // rectangle (a widget scaled to zero) contains nothing.
    bool Contains(Vec2 p) const {
        return min.x < max.x && min.y < max.y && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool operator==(const Rect&) const = default;
};

} // namespace wisp
