#pragma once
// The line an autopilot follows through a level: ordered points on the track surface, from
// the spawn to past the finish, through the lanes and portals the track's designer chose.
// Points are stored in the map root's frame; the accessors give world positions.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstddef>
#include <vector>

class RacingLine : public wisp::Component {
public:
    WISP_TYPE(RacingLine, wisp::Component)

    std::vector<wisp::Vec3> points;

    size_t Count() const { return points.size(); }
    wisp::Vec3 WorldPoint(size_t index) const;
    // Index of the point nearest to `world` on the ground plane (0 for an empty line).
    size_t Nearest(const wisp::Vec3& world) const;
    // The world point `distance` further along the line than the point of it nearest to
    // `world`; the last point once the line runs out.
    wisp::Vec3 Ahead(const wisp::Vec3& world, float distance) const;
};
