#pragma once
// Reads a designer's track description into a TrackDefinition. Every problem is reported as
// one line naming where it is ("segment 4: width must be > 0"); segments and objects count
// from 1, as a designer reads the file.
//
//   {"theme": "Meadow", "width": 4, "rails": "both",             defaults for every segment
//    "spawnAt": 2, "finishAt": 60,                               finish: 5 before the end if left out
//    "segments": [{"length": 12},                                 a straight
//                 {"turn": 90, "radius": 8, "rails": "none"},     a curve, positive turns right
//                 {"length": 4, "width": 3.5, "gap": [-1.75, 0]},  no ground between two offsets
//                 {"length": 4, "gap": [-2, 0], "water": ["player"]}],  water in the gap, swum by these lanes
//    "lanes": {"player": 0, "AI1": [[0, -1], [30, -0.5]], "AI2": 1.2},  lateral offsets by distance
//    "objects": [{"kind": "portal", "name": "P1", "at": 20, "offset": -1, "yaw": 0,
//                 "lanes": ["player"], "overrides": {"Portal": {"type": 2}}},   lanes that pass through it
//                {"kind": "wall", "at": 30, "span": true},                   stretched across the track
//                {"at": 40, "heroes": ["Hulk", "Flash", "Random"],           a row of portals side by side
//                 "player": "Hulk", "AI1": "Flash", "AI2": "Random"}],       and the one each lane takes
//    "map": {"hasIA": true, "distanceAIToTarget": 1, "characterDoNotDie": false,
//            "specialMapType": "NONE", "excludedBonus": ["Giant"], "playerCharacter": "Characters/Ghost",
//            "rivals": ["Characters/Rival", "Characters/Rival2"],
//            "characterAnimator": "Scene/Attacker", "camAnim": "Scene/Cam"}}
//
// Offsets are in world units across the track, negative to the left. Object kinds map to
// templates in Tracks/ObjectKinds.json, with the width each is built at: a span is scaled
// across to the track's width, and nothing may reach past the edges. A row (kind "portal"
// unless given) shares the width out in equal slots, one portal per slot; its heroes are hero
// names, "Random" (any unlocked hero, Flash or Hulk) or "Unlockable" (an unlocked hero, Flash
// before the first unlock), and its portals are named "<name>_1", "<name>_2"... (name: "Row<n>"). Lanes left out take the middle (player) and 0.3 of the
// width to each side (rivals); every lane is moved around gaps on its own, except across the
// water it swims: it then holds the gap's middle. Water (a straight's gap only) is built as a
// "water" object named "Water<segment>" covering the gap.
#include "game/tracks/TrackDefinition.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

class TrackParser {
public:
    // False when anything is wrong; `errors` then lists every problem found.
    static bool Parse(const nlohmann::json& json, TrackDefinition& track, std::vector<std::string>& errors);
};
