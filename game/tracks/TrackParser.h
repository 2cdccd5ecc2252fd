#pragma once
// Reads a designer's track description into a TrackDefinition. Every problem is reported as
// one line naming where it is ("segment 4: width must be > 0"); segments and objects count
// from 1, as a designer reads the file.
#include "game/tracks/TrackDefinition.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

class TrackParser {
public:
    // False when anything is wrong; `errors` then lists every problem found.
    static bool Parse(const nlohmann::json& json, TrackDefinition& track, std::vector<std::string>& errors);
};
