#pragma once
// A track as its designer wrote it (".track.json"), parsed but not yet expanded: the centre
// line as a chain of straight and curved segments, the objects placed along it, the lanes the
// runners take and the level's settings. Distances are along the centre line from its start;
// lateral offsets are across it, negative to the left, in world units.
#include <string>
#include <vector>

enum class Rails { None, Left, Right, Both };

struct TrackSegment {
    float length = 0;  // along the centre line; for a curve, radius × turn in radians
    float turn = 0;    // degrees, positive turns right (clockwise seen from above); 0: straight
    float radius = 0;  // curves only
    float width = 0;
    Rails rails = Rails::Both;
    // A hole in the surface over the whole segment, between two lateral offsets.
    bool hasGap = false;
    float gapFrom = 0;
    float gapTo = 0;
    // Water filling the gap (straights only): the lanes in `swimLanes` (one bit per Lane) swim
    // straight across its middle instead of going around it.
    bool water = false;
    unsigned swimLanes = 0;

    bool Swims(int lane) const { return water && ((swimLanes >> lane) & 1u); }
    bool IsCurve() const { return turn != 0; }
};

// A lateral offset the lane passes through at a distance; lanes are linear between keys.
struct LaneKey {
    float at = 0;
    float offset = 0;
};

// The three lanes: the player's (the autopilot's racing line) and one per rival.
enum class Lane { Player = 0, AI1 = 1, AI2 = 2 };
constexpr int kLaneCount = 3;
const char* LaneName(Lane lane);

struct TrackObject {
    std::string kind;   // a key of the object kinds table (Tracks/ObjectKinds.json)
    std::string name;   // entity name; unique within the track
    int entry = 0;      // its entry in the file, counted from 1 (a row's portals share one), for messages
    int waterOf = 0;    // water: the segment it fills, counted from 1, for messages
    float at = 0;       // distance along the centre line
    float offset = 0;   // lateral offset
    float yaw = 0;      // degrees, added to the track's heading there
    float width = 0;    // > 0: stretched across to this width (spans, rows); 0: the template's own size
    unsigned lanes = 0; // one bit per Lane: the lanes that pass through it
    std::string overrides;  // JSON text: {"Child/Type": {field: value}} for the instance

    bool OnLane(Lane lane) const { return (lanes >> int(lane)) & 1u; }
    // "object 3", or "the water of segment 4", for messages.
    std::string Label() const;
};

// The level's Map settings.
struct TrackSettings {
    bool hasIA = true;
    float distanceAIToTarget = 1.0f;
    bool characterDoNotDie = false;
    int specialMapType = -1;  // SpecialMapType value
    std::vector<int> excludedBonus;
    std::string playerCharacter = "Characters/Ghost";
    std::string rivals[2] = {"Characters/Rival", "Characters/Rival2"};
    // Objects the map refers to, as "Name" or "Name/Child/Path" (SAVE maps: the attacker's
    // animator and the camera animation).
    std::string characterAnimator;
    std::string camAnim;
};

struct TrackDefinition {
    std::string name;              // resource path, for messages
    std::string theme = "Meadow";  // Tracks/Materials/<theme>/...
    float spawnAt = 2;
    float finishAt = 0;  // 0: five units before the end
    std::vector<TrackSegment> segments;
    std::vector<LaneKey> lanes[kLaneCount];  // empty: the default lane
    std::vector<TrackObject> objects;
    TrackSettings map;

    float Length() const;
    // The width of the segment under `distance` (the last one past the end).
    float WidthAt(float distance) const;
    // The finish line's distance: `finishAt`, or five units before the end.
    float FinishDistance() const;
};
