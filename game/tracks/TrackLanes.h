#pragma once
// The lateral offset of each lane along the track: the designer's keys (or a default lane),
// pulled through the objects each lane should take, held across the water it swims and
// pushed around every other gap it would run into.
#include "game/tracks/TrackDefinition.h"
#include "game/tracks/TrackGeometry.h"

#include <string>
#include <vector>

class TrackLanes {
public:
    // Runners keep this far from every edge and gap.
    static constexpr float kMargin = 0.6f;
    // Distance over which a lane moves across to dodge a gap or reach an object.
    static constexpr float kRamp = 4.0f;

    // Keeps both by reference: they must outlive the lanes.
    TrackLanes(const TrackDefinition& track, const TrackGeometry& geometry);

    float Offset(Lane lane, float distance) const;
    // Problems found while building the lanes, and places where a lane leaves the ground
    // between the spawn and past the finish line.
    const std::vector<std::string>& errors() const { return _errors; }

private:
    // Moves a lane toward `target` over [from, to], ramping in and out over kRamp.
    struct Shift {
        float from, to, target;
        int direction;  // 0: to the target; -1 / +1: only pushed left / right, never pulled back
    };

    float Base(Lane lane, float distance) const;
    void DodgeGaps(Lane lane);
    void Validate(float from, float to);

    const TrackDefinition& _track;
    const TrackGeometry& _geometry;
    std::vector<Shift> _shifts[kLaneCount];
    std::vector<std::string> _errors;
};
