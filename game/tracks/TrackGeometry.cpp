/*
 * Expands the segment chain once, in the constructor; after that the object only answers lookups.
 * A first pass records each segment's start distance and pose, from which PoseAt follows a line or
 * an arc to any distance. AddBand then uses PoseAt to lay boxes along each segment for ground,
 * rails, edge lines and gap zones. The floor comes last, sized from positions sampled along the
 * finished centre line.
 */
#include "game/tracks/TrackGeometry.h"

#include <algorithm>
#include <cmath>

using namespace wisp;

namespace {
constexpr float kDegToRad = float(M_PI) / 180.0f;
constexpr float kMaxPieceTurn = 7.5f;  // degrees per box on curves
constexpr float kMaxPieceLength = 2.0f;
constexpr float kEdgeLineWidth = 0.18f;
// Neighbouring boxes overlap a little: a ray probing exactly at a seam still finds ground.
constexpr float kSeamOverlap = 0.02f;
constexpr float kGapZoneTop = -0.6f;  // below the surface's underside: touching an edge is not falling
constexpr float kGapZoneHeight = 1.0f;
constexpr float kFloorTop = -3.0f;
constexpr float kFloorMargin = 12.0f;
}  // namespace

// Heading 0 faces +z with +x to the right; heading 90 faces +x with -z to the right.
Vec3 TrackPose::Forward() const { return {std::sin(heading * kDegToRad), 0, std::cos(heading * kDegToRad)}; }
Vec3 TrackPose::Right() const { return {std::cos(heading * kDegToRad), 0, -std::sin(heading * kDegToRad)}; }
Quat TrackPose::Rotation() const { return math::Euler(0, heading, 0); }

TrackGeometry::TrackGeometry(const TrackDefinition& track) : _segments(track.segments) {
    TrackPose pose;
    for (const TrackSegment& s : _segments) {
        // Start and pose must be stored before PoseAt runs, as it reads these lists. The next
        // start isn't in yet, so the end distance still resolves to this segment and yields the
        // pose where the next begins.
        _starts.push_back(_length);
        _startPoses.push_back(pose);
        _length += s.length;
        pose = PoseAt(_length);
    }

    for (int i = 0; i < int(_segments.size()); ++i) {
        const TrackSegment& s = _segments[size_t(i)];
        float half = s.width / 2;
        float groundTop = 0;
        if (s.hasGap) {
            // Strips of 0.01 or less beside a gap are dropped. On a width of 6, a gap from -1 to 3
            // leaves just the ground from -3 to -1.
            if (s.gapFrom > -half + 0.01f) AddBand(_ground, i, -half, s.gapFrom, groundTop, kGroundThickness, true);
            if (s.gapTo < half - 0.01f) AddBand(_ground, i, s.gapTo, half, groundTop, kGroundThickness, true);
            AddBand(_gapZones, i, s.gapFrom, s.gapTo, kGapZoneTop, kGapZoneHeight, false);
        } else {
            AddBand(_ground, i, -half, half, groundTop, kGroundThickness, true);
        }
        bool left = s.rails == Rails::Left || s.rails == Rails::Both;
        bool right = s.rails == Rails::Right || s.rails == Rails::Both;
        // Rails stand just outside the width, so all of it stays runnable.
        if (left) AddBand(_rails, i, -half - kRailThickness, -half, kRailHeight, kRailHeight + kGroundThickness, false);
        if (right) AddBand(_rails, i, half, half + kRailThickness, kRailHeight, kRailHeight + kGroundThickness, false);
        // A side without a rail gets a painted line, unless the gap reaches that edge and leaves
        // no surface to paint.
        if (!left && !(s.hasGap && s.gapFrom <= -half + 0.01f))
            AddBand(_edgeLines, i, -half, -half + kEdgeLineWidth, 0.02f, 0.04f, false);
        if (!right && !(s.hasGap && s.gapTo >= half - 0.01f))
            AddBand(_edgeLines, i, half - kEdgeLineWidth, half, 0.02f, 0.04f, false);
    }

    Vec3 lo(1e9f), hi(-1e9f);
    float widest = 0;
    // Sampling each unit can miss the end by up to half a unit, which the margin below absorbs. A
    // track without segments still samples the origin, so the bounds are valid.
    for (float d = 0; d <= _length + 0.5f; d += 1) {
        Vec3 p = PoseAt(d).position;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    for (const TrackSegment& s : _segments) widest = std::max(widest, s.width);
    float margin = widest / 2 + kFloorMargin;
    _deathFloor.size = {hi.x - lo.x + 2 * margin, 1, hi.z - lo.z + 2 * margin};
    // The box is 1 high, so its centre sits half a unit under its top.
    _deathFloor.center = {(lo.x + hi.x) / 2, kFloorTop - 0.5f, (lo.z + hi.z) / 2};
}

TrackPose TrackGeometry::PoseAt(float distance) const {
    if (_starts.empty()) return {};
    distance = std::clamp(distance, 0.0f, _length);
    int i = SegmentAt(distance);
    const TrackSegment& s = _segments[size_t(i)];
    const TrackPose& start = _startPoses[size_t(i)];
    float along = std::min(distance - _starts[size_t(i)], s.length);
    if (!s.IsCurve()) return {start.position + start.Forward() * along, start.heading};
    float sign = s.turn > 0 ? 1.0f : -1.0f;
    // The arc's centre lies to the right for a right turn, to the left otherwise. From the origin
    // at heading 0, a 90 degree right turn of radius 10 has its centre at x 10 and ends at x 10, z
    // 10, heading 90.
    Vec3 centre = start.position + start.Right() * (sign * s.radius);
    TrackPose pose{Vec3(0), start.heading + sign * (along / s.radius) / kDegToRad};
    pose.position = centre - pose.Right() * (sign * s.radius);
    return pose;
}

int TrackGeometry::SegmentAt(float distance) const {
    // With starts 0, 10 and 25, distance 10 gives index 1 and 30 gives 2; a negative distance is
    // held at 0.
    auto it = std::upper_bound(_starts.begin(), _starts.end(), distance);
    return std::max(0, int(it - _starts.begin()) - 1);
}

float TrackGeometry::WidthAt(float distance) const {
    return _segments.empty() ? 0 : _segments[size_t(SegmentAt(distance))].width;
}

bool TrackGeometry::HasGround(float distance, float offset, float margin) const {
    // Unlike PoseAt, this doesn't clamp: beyond either end there is no ground.
    if (_segments.empty() || distance < 0 || distance > _length) return false;
    const TrackSegment& s = _segments[size_t(SegmentAt(distance))];
    if (std::abs(offset) > s.width / 2 - margin) return false;
    return !(s.hasGap && offset > s.gapFrom - margin && offset < s.gapTo + margin);
}

void TrackGeometry::AddBand(std::vector<TrackBox>& out, int segment, float from, float to, float top, float height,
                            bool stripes) const {
    const TrackSegment& s = _segments[size_t(segment)];
    float start = _starts[size_t(segment)];
    float width = to - from;
    float mid = (from + to) / 2;
    auto add = [&](float centreDistance, float length) {
        TrackPose pose = PoseAt(centreDistance);
        TrackBox box;
        box.center = pose.Lateral(mid) + Vec3(0, top - height / 2, 0);
        box.yaw = pose.heading;
        box.size = {width, height, length + kSeamOverlap};
        box.segment = segment;
        // Colour follows distance along the whole track, so stripes carry on across segments: a
        // centre at 2 is plain, one at 6 alternate.
        box.alternate = stripes && int(std::floor(centreDistance / kStripeLength)) % 2 == 1;
        out.push_back(box);
    };
    if (!s.IsCurve()) {
        // The small allowance keeps a length barely over a multiple from gaining a piece: 8.02
        // gives two, while 10 gives three of 3.33.
        int pieces = stripes ? std::max(1, int(std::ceil(s.length / kStripeLength - 0.01f))) : 1;
        float piece = s.length / float(pieces);
        for (int k = 0; k < pieces; ++k) add(start + piece * (float(k) + 0.5f), piece);
        return;
    }
    float sign = s.turn > 0 ? 1.0f : -1.0f;
    float turn = std::abs(s.turn);
    // The stricter limit wins. A 90 degree curve of radius 10 is about 15.7 long, so turn asks for
    // 12 pieces, length for 8, and 12 are made.
    int pieces = std::max(int(std::ceil(turn / kMaxPieceTurn)), int(std::ceil(s.length / kMaxPieceLength)));
    float pieceTurn = turn / float(pieces) * kDegToRad;
    // Radius of the band's outer side: each box reaches the piece boundaries there and overlaps
    // its neighbours further in, so the chain leaves no seams.
    float outer = std::max(s.radius - sign * from, s.radius - sign * to);
    // Length of the tangent across one piece at the outer radius. For that curve with a band from
    // -3 to 3, outer is 13 and each box about 1.7 long, against 1.31 along the centre line.
    float boxLength = 2 * outer * std::tan(pieceTurn / 2);
    float piece = s.length / float(pieces);
    for (int k = 0; k < pieces; ++k) add(start + piece * (float(k) + 0.5f), boxLength);
}
