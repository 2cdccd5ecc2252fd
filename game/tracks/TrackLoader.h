#pragma once
// Loads "Tracks/<Name>.track.json" as a level Template: Resources::Load<Template>("Tracks/Level01")
// parses the track, expands it (TrackGeometry, TrackLanes, TrackTemplateWriter) and builds the
// template, so the content checker checks every track as well. Problems are reported one per
// line, each naming the track: "Tracks/Level03: segment 4: width must be > 0".
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wisp {
class Template;
}

class TrackLoader {
public:
    // The table of object kinds a track may place.
    static constexpr const char* kObjectKindsPath = "Tracks/ObjectKinds";

    // Null with `error` set when the track is broken.
    static std::shared_ptr<wisp::Template> Load(const std::filesystem::path& file, std::string& error);
    // Problems of a built level: a map with rivals needs both rivals and a waypoint in each chain.
    static std::vector<std::string> CheckLevel(const wisp::Template& level);
};
