/*
 * Turns a track file into a level template in stages: parse the JSON, lay out geometry and lanes,
 * write a template document, build it and check the result. Load runs the stages in order and
 * stops after one that leaves errors, because later stages rely on sound input from earlier ones.
 * Errors gather as plain lines, and Join puts the track's name in front when Load gives up. A
 * registration at static initialisation ties the file extension to Load, so templates with that
 * extension come through here.
 */
#include "game/tracks/TrackLoader.h"

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "game/characters/Character.h"
#include "game/run/End.h"
#include "game/run/Map.h"
#include "game/tracks/TrackGeometry.h"
#include "game/tracks/TrackLanes.h"
#include "game/tracks/TrackParser.h"
#include "game/tracks/TrackTemplateWriter.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace wisp;
using Json = nlohmann::json;

namespace {

constexpr const char* kExtension = ".track.json";

// "Tracks/Level01" for ".../content/Tracks/Level01.track.json".
std::string ResourcePath(const std::filesystem::path& file) {
    std::error_code ec;
    std::string rel = std::filesystem::relative(file, Resources::Root(), ec).generic_string();
    // A file outside the content root has no usable relative path, so its bare file name stands
    // in. Both forms still carry the extension, which the next line cuts off.
    if (ec || rel.empty() || rel.rfind("..", 0) == 0) rel = file.filename().generic_string();
    if (rel.size() > std::string(kExtension).size()) rel.resize(rel.size() - std::string(kExtension).size());
    return rel;
}

void ReadKinds(TrackObjectKinds& kinds, std::vector<std::string>& errors) {
    std::string error;
    auto text = Resources::Load<TextAsset>(TrackLoader::kObjectKindsPath, &error);
    if (!text) {
        errors.push_back(error);
        return;
    }
    // With exceptions turned off, broken JSON comes back as a discarded value, which is no object
    // either, so one test covers both cases.
    Json json = Json::parse(text->text, nullptr, false);
    if (!json.is_object()) {
        errors.push_back(std::string(TrackLoader::kObjectKindsPath) + ": expected {\"kind\": {\"template\": path}}");
        return;
    }
    for (auto& [name, entry] : json.items()) {
        if (!entry.is_object() || !entry.contains("template") || !entry["template"].is_string()) {
            errors.push_back(std::string(TrackLoader::kObjectKindsPath) + ": kind '" + name + "' needs a template");
            continue;
        }
        TrackObjectKind kind{entry["template"].get<std::string>()};
        // "Boosts" is the one parent accepted here; another value is ignored without an error and
        // the kind keeps its default parent.
        if (entry.contains("parent") && entry["parent"] == "Boosts") kind.parent = "Boosts";
        if (entry.contains("width") && entry["width"].is_number()) kind.width = entry["width"].get<float>();
        kinds[name] = kind;
    }
}

// Errors a and b of track T become "T: a" and "T: b" on two lines, with no line break at the end.
std::string Join(const std::string& track, const std::vector<std::string>& errors) {
    std::string out;
    for (const std::string& e : errors) out += (out.empty() ? "" : "\n") + track + ": " + e;
    return out;
}

const bool g_registered = [] {
    Resources::RegisterLoader<Template>({kExtension}, [](const std::filesystem::path& file, std::string& error) {
        return std::shared_ptr<Asset>(TrackLoader::Load(file, error));
    });
    return true;
}();

}  // namespace

std::shared_ptr<Template> TrackLoader::Load(const std::filesystem::path& file, std::string& error) {
    TrackDefinition track;
    track.name = ResourcePath(file);
    std::vector<std::string> errors;
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as empty input and so ends in the same "not valid JSON"
    // error.
    Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        error = track.name + ": not valid JSON";
        return nullptr;
    }
    if (!TrackParser::Parse(json, track, errors)) {
        error = Join(track.name, errors);
        return nullptr;
    }
    TrackGeometry geometry(track);
    TrackLanes lanes(track, geometry);
    // Replacing the list loses nothing: Parse has just succeeded, so it was empty.
    errors = lanes.errors();
    TrackObjectKinds kinds;
    // A track without objects, water included, needs no kind table and loads even when that table
    // is missing.
    if (!track.objects.empty()) ReadKinds(kinds, errors);
    Json level = TrackTemplateWriter::Write(track, geometry, lanes, kinds, errors);
    if (!errors.empty()) {
        error = Join(track.name, errors);
        return nullptr;
    }
    ContentErrors built;
    auto result = Template::FromJson(level, file.string(), built);
    for (const ContentError& e : built) errors.push_back(e.location + ": " + e.message);
    if (result) errors = CheckLevel(*result);
    if (!errors.empty()) {
        error = Join(track.name, errors);
        return nullptr;
    }
    return result;
}

std::vector<std::string> TrackLoader::CheckLevel(const Template& level) {
    std::vector<std::string> errors;
    Map* map = level.root().GetComponent<Map>();
    // The later checks read fields of the map, so without one there is nothing more to test.
    if (!map) return {"the level's root has no Map"};
    if (!map->playerSpawn) errors.push_back("the map has no playerSpawn");
    if (!map->playerCharacter) errors.push_back("the map has no playerCharacter");
    // Without rivals the waypoint chains are not needed and may stay unset.
    if (!map->hasIA) return errors;
    if (!map->AI1 || !map->AI2) errors.push_back("a map with rivals needs AI1 and AI2");
    const Ref<Transform>* chains[] = {&map->targetA1Parent, &map->targetA2Parent};
    for (int i = 0; i < 2; ++i) {
        const Ref<Transform>& chain = *chains[i];
        bool hasWaypoint = false;
        // One active child is enough for a chain to pass.
        if (chain)
            for (const Entity* child : chain->entity().children()) hasWaypoint = hasWaypoint || child->activeSelf();
        if (!hasWaypoint) errors.push_back("waypoint chain " + std::to_string(i + 1) + " has no active waypoint");
    }
    return errors;
}
