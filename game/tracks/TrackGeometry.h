#pragma once
// The shapes a track expands to, in the level's frame (ground top at y = 0): the centre
// line's pose at any distance, the surface as boxes (curves as chains of short boxes, gaps
// left out), raised rails, painted edge lines, and the "Death" zones under every gap and
// under the whole level.
#include "engine/math/Math.h"
#include "game/tracks/TrackDefinition.h"

#include <vector>

// A point of the centre line and the track's heading there (degrees, clockwise from +z).
struct TrackPose {
    wisp::Vec3 position{0};
    float heading = 0;

    wisp::Vec3 Forward() const;
    wisp::Vec3 Right() const;
    // The point `offset` units to the right (negative: left) of the centre line.
    wisp::Vec3 Lateral(float offset) const { return position + Right() * offset; }
    wisp::Quat Rotation() const;
};

// An axis-aligned box in its own frame, turned by `yaw` about the vertical.
struct TrackBox {
    wisp::Vec3 center{0};
    float yaw = 0;
    wisp::Vec3 size{1};
    int segment = 0;         // index of the segment it belongs to
    bool alternate = false;  // the second colour of the surface's stripes
};

class TrackGeometry {
public:
    static constexpr float kGroundThickness = 0.5f;
    static constexpr float kRailHeight = 0.5f;
    static constexpr float kRailThickness = 0.25f;
    static constexpr float kStripeLength = 4;  // surface colour changes every 4 units

    explicit TrackGeometry(const TrackDefinition& track);

    float length() const { return _length; }
    // Pose on the centre line; distances are clamped to the track.
    TrackPose PoseAt(float distance) const;
    // Index of the segment under `distance` (the last one past the end).
    int SegmentAt(float distance) const;
    float SegmentStart(int segment) const { return _starts[size_t(segment)]; }
    float WidthAt(float distance) const;
    // Whether the surface holds a point `offset` across at `distance`, at least `margin`
    // away from every edge and gap.
    bool HasGround(float distance, float offset, float margin = 0) const;

    const std::vector<TrackBox>& ground() const { return _ground; }
    const std::vector<TrackBox>& rails() const { return _rails; }
    const std::vector<TrackBox>& edgeLines() const { return _edgeLines; }
    const std::vector<TrackBox>& gapZones() const { return _gapZones; }
    // One wide zone below everything: whatever leaves the track ends there.
    const TrackBox& deathFloor() const { return _deathFloor; }

private:
    // Boxes covering the band between lateral offsets `from` and `to` of one segment, top at
    // `top`; curves get one box per short piece.
    void AddBand(std::vector<TrackBox>& out, int segment, float from, float to, float top, float height,
                 bool stripes) const;

    std::vector<TrackSegment> _segments;
    std::vector<float> _starts;
    std::vector<TrackPose> _startPoses;
    float _length = 0;
    std::vector<TrackBox> _ground, _rails, _edgeLines, _gapZones;
    TrackBox _deathFloor;
};
