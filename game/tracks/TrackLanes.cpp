/*
 * Works out each lane's sideways position by applying shifts to a base line. The constructor first
 * adds a hold for every object on a lane, then DodgeGaps samples the result and adds shifts for
 * gaps, and Validate checks the finished lanes for ground. Offset applies shifts in the order they
 * were added, so a later one acts on what earlier ones produced and gap shifts override object
 * holds. Problems are collected in _errors instead of stopping the build.
 */
#include "game/tracks/TrackLanes.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDefaultRivalLane = 0.3f;  // fraction of the width, left for AI1 and right for AI2
constexpr float kObjectHold = 1.0f;        // a lane stays on an object it passes through this far each way
constexpr float kGapHold = 0.5f;           // and clear of a gap this far before and after it
constexpr float kGroundCheckMargin = 0.35f;
constexpr float kSampleStep = 0.25f;

// The slope is zero at both ends, so a ramp joins the straight parts without a kink; 0.25 gives
// about 0.16.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

std::string Distance(float d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(d));
    return text;
}
}  // namespace

TrackLanes::TrackLanes(const TrackDefinition& track, const TrackGeometry& geometry)
    : _track(track), _geometry(geometry) {
    for (const TrackObject& o : track.objects)
        for (int lane = 0; lane < kLaneCount; ++lane)
            if (o.OnLane(Lane(lane))) _shifts[lane].push_back({o.at - kObjectHold, o.at + kObjectHold, o.offset, 0});
    for (int lane = 0; lane < kLaneCount; ++lane) DodgeGaps(Lane(lane));
    Validate(track.spawnAt, track.FinishDistance() + 3);
}

float TrackLanes::Base(Lane lane, float distance) const {
    const std::vector<LaneKey>& keys = _track.lanes[int(lane)];
    if (keys.empty()) {
        if (lane == Lane::Player) return 0;
        // Averaged over a few units so a change of width moves the lane gradually.
        float width = 0;
        for (int k = -2; k <= 2; ++k) width += _geometry.WidthAt(distance + float(k)) / 5;
        // On a steady width of 6, the rivals run at -1.8 and 1.8.
        return (lane == Lane::AI1 ? -1.0f : 1.0f) * kDefaultRivalLane * width;
    }
    if (distance <= keys.front().at) return keys.front().offset;
    for (size_t i = 1; i < keys.size(); ++i)
        if (distance <= keys[i].at) {
            // Keys must be in ascending order. The distance is past the previous key here, so two
            // keys at the same place can't cause a division by zero.
            float t = (distance - keys[i - 1].at) / (keys[i].at - keys[i - 1].at);
            return keys[i - 1].offset + t * (keys[i].offset - keys[i - 1].offset);
        }
    return keys.back().offset;
}

float TrackLanes::Offset(Lane lane, float distance) const {
    float offset = Base(lane, distance);
    for (const Shift& s : _shifts[int(lane)]) {
        // The weight is 1 inside the range and fades to 0 over kRamp on either side. For a range
        // from 10 to 12 it is 0 at 6, 0.5 at 8 and 1 from 10.
        float w = distance < s.from ? Smooth((distance - (s.from - kRamp)) / kRamp)
                  : distance > s.to ? Smooth(((s.to + kRamp) - distance) / kRamp)
                                    : 1.0f;
        if (w <= 0) continue;
        // At full weight this replaces the offset outright. The one-sided forms act only on the
        // wrong side of the target: pushing left to -1.6 moves 0 to -1.6 but leaves -2 alone.
        if (s.direction == 0)
            offset += w * (s.target - offset);
        else if (s.direction < 0)
            offset -= w * std::max(0.0f, offset - s.target);
        else
            offset += w * std::max(0.0f, s.target - offset);
    }
    return offset;
}

void TrackLanes::DodgeGaps(Lane lane) {
    auto& shifts = _shifts[int(lane)];
    for (int i = 0; i < int(_track.segments.size()); ++i) {
        const TrackSegment& seg = _track.segments[size_t(i)];
        if (!seg.hasGap) continue;
        float from = _geometry.SegmentStart(i) - kGapHold;
        float to = _geometry.SegmentStart(i) + seg.length + kGapHold;
        if (seg.Swims(int(lane))) {
            shifts.push_back({from, to, (seg.gapFrom + seg.gapTo) / 2, 0});
            continue;
        }
        bool blocked = false;
        for (float d = from; d <= to && !blocked; d += kSampleStep) {
            // Offset already includes the dodges added for earlier segments, so a lane they moved
            // clear of this gap isn't shifted again.
            float o = Offset(lane, d);
            blocked = o > seg.gapFrom - kMargin && o < seg.gapTo + kMargin;
        }
        if (!blocked) continue;
        float half = seg.width / 2;
        float left = seg.gapFrom - kMargin, right = seg.gapTo + kMargin;
        // With width 6 and a gap from -3 to 0.5, left would be -3.6, past the -2.4 limit, while
        // right is 1.1 and fits. The 0.001 absorbs rounding when the room is exact.
        bool leftFits = left >= -half + kMargin - 0.001f, rightFits = right <= half - kMargin + 0.001f;
        if (!leftFits && !rightFits) {
            _errors.push_back("segment " + std::to_string(i + 1) + ": the gap leaves no room for lane " +
                              LaneName(lane) + " (keep " + Distance(2 * kMargin) + " units free beside it)");
            continue;
        }
        // Measured before the ramp begins, so when both sides fit the lane takes the one needing
        // less movement; a tie goes left.
        float before = Offset(lane, from - kRamp);
        bool goLeft = leftFits && (!rightFits || std::abs(before - left) <= std::abs(before - right));
        shifts.push_back({from, to, goLeft ? left : right, goLeft ? -1 : 1});
    }
}

// Reports the first bad spot of each lane, then moves to the next lane, so one long fault doesn't
// flood the list. Distances past the track's end count as lost ground as well; the default finish
// avoids this, since 3 units beyond it is still 2 short of the end.
void TrackLanes::Validate(float from, float to) {
    for (int lane = 0; lane < kLaneCount; ++lane)
        for (float d = from; d <= to; d += kSampleStep) {
            const float offset = Offset(Lane(lane), d);
            const int segment = _geometry.SegmentAt(d);
            const TrackSegment& seg = _track.segments[size_t(segment)];
            // A swimmer holds the water's middle all the way across.
            if (!seg.Swims(lane) && !_geometry.HasGround(d, offset, kGroundCheckMargin)) {
                _errors.push_back("lane " + std::string(LaneName(Lane(lane))) + " leaves the ground at distance " +
                                  Distance(d) + " (segment " + std::to_string(segment + 1) + ")");
                break;
            }
        }
}
