#pragma once
// Tracks from JSON text: parsed, expanded and, when asked, built as a level in a throw-away
// content folder holding stand-in runner templates and the shipped materials.
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "game/tracks/TrackGeometry.h"
#include "game/tracks/TrackLanes.h"
#include "game/tracks/TrackParser.h"
#include "game/tracks/TrackTemplateWriter.h"
#include "support/TestFolder.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A track parsed from JSON, with its geometry and lanes.
struct ParsedTrack {
    explicit ParsedTrack(const std::string& json) {
        ok = TrackParser::Parse(nlohmann::json::parse(json), track, errors);
        track.name = "Tracks/Test";
        // A broken track is never built, as the loader never builds one.
        if (!ok) return;
        geometry = std::make_unique<TrackGeometry>(track);
        lanes = std::make_unique<TrackLanes>(track, *geometry);
    }
    TrackDefinition track;
    std::vector<std::string> errors;
    bool ok = false;
    std::unique_ptr<TrackGeometry> geometry;
    std::unique_ptr<TrackLanes> lanes;
};

class TrackFixture : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        _previous = wisp::Resources::Root();
        std::filesystem::create_directories(folder / "Tracks");
        std::filesystem::copy(_previous / "Tracks/Materials", folder / "Tracks/Materials",
                              std::filesystem::copy_options::recursive);
        Write("Characters/Ghost.template.json",
              R"({"name": "Ghost", "tag": "Player", "components": [{"type": "Character"}]})");
        Write("Characters/Rival.template.json",
              R"({"name": "Rival", "tag": "AI", "components": [{"type": "Character"}]})");
        Write("Characters/Rival2.template.json",
              R"({"name": "Rival2", "tag": "AI", "components": [{"type": "Character"}]})");
        wisp::Resources::SetRoot(folder);
    }
    void TearDown() override {
        wisp::Resources::SetRoot(_previous);
        TestFolder::TearDown();
    }
    void Write(const std::string& relative, const std::string& text) {
        auto file = folder / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Writes Tracks/<name>.track.json and loads it as a template.
    std::shared_ptr<wisp::Template> Load(const std::string& name, const std::string& json,
                                         std::string* error = nullptr) {
        Write("Tracks/" + name + ".track.json", json);
        return wisp::Resources::Load<wisp::Template>("Tracks/" + name, error);
    }

private:
    std::filesystem::path _previous;
};
