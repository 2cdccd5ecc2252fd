#pragma once
// Writes an expanded track as a level template's entity description: the root with the Map
// and the RacingLine, ground, rails, edge lines, "Death" zones, the spawn, the rivals and
// their waypoint chains, the finish line, the placed objects and cheap scenery.
#include "game/tracks/TrackDefinition.h"
#include "game/tracks/TrackGeometry.h"
#include "game/tracks/TrackLanes.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <vector>

// What an object kind of a track places: a template, under one of the level's groups.
struct TrackObjectKind {
    std::string templatePath;
    std::string parent = "Objects";  // "Objects" or "Boosts"
    // Across the track as the template is built; 0 when it is not a thing that stands across
    // (it then cannot be stretched and is not kept within the edges).
    float width = 0;
};
using TrackObjectKinds = std::map<std::string, TrackObjectKind>;

class TrackTemplateWriter {
public:
    // Waypoints of a rival's chain are this far apart along the track.
    static constexpr float kWaypointSpacing = 1.5f;
    // Racing line points are this far apart along the track.
    static constexpr float kLineSpacing = 1.0f;
    // Both run on this far past the finish line.
    static constexpr float kPastFinish = 3.0f;

    // Objects of unknown kinds are reported in `errors` and left out; so are objects that reach
    // past the track's edges and stretched objects of a kind without a width.
    static nlohmann::json Write(const TrackDefinition& track, const TrackGeometry& geometry, const TrackLanes& lanes,
                                const TrackObjectKinds& kinds, std::vector<std::string>& errors);
};
