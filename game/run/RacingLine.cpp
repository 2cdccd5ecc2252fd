/*
 * Finds a target further along a chain of points: Ahead snaps the query to its nearest point, then
 * walks the given distance from point to point. Searching and walking happen in the component's
 * own frame and only results return to world space, so lengths match world units only while that
 * frame is unscaled.
 */
#include "game/run/RacingLine.h"

#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"

#include <limits>

using namespace wisp;

Vec3 RacingLine::WorldPoint(size_t index) const { return transform().TransformPoint(points.at(index)); }

size_t RacingLine::Nearest(const Vec3& world) const {
    Vec3 local = transform().InverseTransformPoint(world);
    size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < points.size(); ++i) {
        Vec2 d{points[i].x - local.x, points[i].z - local.z};
        float d2 = glm::dot(d, d);
        if (d2 < bestDistance) {
            bestDistance = d2;
            best = i;
        }
    }
    return best;
}

Vec3 RacingLine::Ahead(const Vec3& world, float distance) const {
    if (points.empty()) return world;
    size_t i = Nearest(world);
    Vec3 at = points[i];
    while (i + 1 < points.size() && distance > 0) {
        float step = glm::length(points[i + 1] - at);
        // Since distance is above zero, step is too and the division holds. With points 3 apart
        // and distance 5, the first step leaves 2 and the walk ends 2/3 along the next.
        if (step > distance) {
            at += (points[i + 1] - at) * (distance / step);
            return transform().TransformPoint(at);
        }
        distance -= step;
        at = points[++i];
    }
    return transform().TransformPoint(at);
}

WISP_FIELDS(RacingLine, points)
