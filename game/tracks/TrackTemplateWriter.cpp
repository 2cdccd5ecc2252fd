/*
 * Writes a parsed track as the JSON of a level template: ground, rails, boundaries, spawn, rivals,
 * finish, placed objects and scenery under one root. Root builds the groups in turn, taking
 * positions from the geometry and sideways offsets from the lanes, and ends with the Map and
 * RacingLine components. Those components point at entities by "@" paths, so the names given while
 * building and the paths written later must match. Groups sit at the origin, which lets their
 * children use track coordinates directly. Problems with placed objects go to the caller's error
 * list and do not stop the writing.
 */
#include "game/tracks/TrackTemplateWriter.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdint>

using namespace wisp;
using Json = nlohmann::json;

namespace {

constexpr float kFinishDepth = 1.0f;
constexpr float kFinishHeight = 3.0f;
constexpr float kPostSize = 0.3f;
// Shared by the water sheet and the islands, so the islands stand at the water's height.
constexpr float kWaterLevel = -5.0f;
// Distance along the track between two tries at placing scenery; each step tries both sides.
constexpr float kSceneryStep = 3.5f;
// Lets an object that ends exactly on the edge pass in spite of float rounding.
constexpr float kEdgeTolerance = 0.01f;

Json V(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
Json Yaw(float degrees) { return Json::array({0, degrees, 0}); }

Json Entity(const std::string& name, const Vec3& position, float yaw = 0) {
    Json e = {{"name", name}, {"position", V(position)}};
    // Without a turn the rotation is left out of the document altogether.
    if (yaw != 0) e["rotation"] = Yaw(yaw);
    return e;
}

Json Renderer(const std::string& mesh, const std::string& material) {
    return {{"type", "MeshRenderer"}, {"mesh", "primitive:" + mesh}, {"materials", Json::array({material})}};
}

// A box-shaped entity scaled to the box, so a unit collider and a unit mesh both fit it.
Json BoxEntity(const std::string& name, const TrackBox& box) {
    Json e = Entity(name, box.center, box.yaw);
    e["scale"] = V(box.size);
    // Starts as an empty list so callers can append a renderer, a collider or both.
    e["components"] = Json::array();
    return e;
}

// A primitive piece of a model, placed in its parent's frame.
Json Piece(const std::string& name, const std::string& mesh, const std::string& material, const Vec3& position,
           const Vec3& scale) {
    Json e = Entity(name, position);
    e["scale"] = V(scale);
    e["components"] = Json::array({Renderer(mesh, material)});
    return e;
}

// Small deterministic generator: the same track always gets the same scenery.
class Dice {
public:
    explicit Dice(const std::string& seed) {
        // The cast to an unsigned byte gives the same seed whether plain char is signed or not.
        // Multiplying wraps around in 64 bits, which is well defined for unsigned numbers.
        for (char c : seed) _state = (_state ^ uint8_t(c)) * 1099511628211ull;
    }
    float Next() {
        _state = _state * 6364136223846793005ull + 1442695040888963407ull;
        // The top 24 bits are used because the low bits of such a generator repeat soonest. A
        // float holds 24 bits exactly, so the result runs from 0 up to but not including 1 and
        // cannot round up to 1.
        return float(_state >> 40) / float(1ull << 24);
    }

private:
    uint64_t _state = 1469598103934665603ull;
};

class Writer {
public:
    // Everything but the material path is held by reference, so the arguments must outlive the
    // Writer. The theme picks the folder that the ground, rail, edge and scenery materials come
    // from.
    Writer(const TrackDefinition& t, const TrackGeometry& g, const TrackLanes& l, const TrackObjectKinds& k,
           std::vector<std::string>& errors)
        : _t(t), _g(g), _l(l), _kinds(k), _errors(errors), _materials("Tracks/Materials/" + t.theme + "/") {}

    Json Root() {
        // The root is named after the last part of the track's path, so "Tracks/Level01" gives
        // "Level01". Without a slash, rfind returns npos, adding 1 wraps to 0, and the whole name
        // is used.
        Json root = {{"name", _t.name.substr(_t.name.rfind('/') + 1)}, {"children", Json::array()}};
        Json& children = root["children"];
        children.push_back(Surface());
        children.push_back(Rails());
        children.push_back(EdgeLines());
        children.push_back(Boundaries());
        TrackPose spawn = _g.PoseAt(_t.spawnAt);
        children.push_back(Entity("PlayerSpawn", spawn.Lateral(_l.Offset(Lane::Player, _t.spawnAt)), spawn.heading));
        if (_t.map.hasIA) {
            for (int i = 0; i < 2; ++i) {
                // Lane 0 is the player, so rival i drives lane i + 1. The entity takes the lane's
                // name, which is what "@AI1" and "@AI2" in MapComponent refer to.
                Lane lane = Lane(i + 1);
                Json rival = Entity(LaneName(lane), spawn.Lateral(_l.Offset(lane, _t.spawnAt)), spawn.heading);
                rival["template"] = _t.map.rivals[i];
                children.push_back(rival);
            }
            children.push_back(Waypoints());
        }
        children.push_back(Finish());
        // Both groups are written even when they stay empty, because the Map component refers to
        // "@Boosts" in any case.
        Json objects = Entity("Objects", Vec3(0));
        Json boosts = Entity("Boosts", Vec3(0));
        PlaceObjects(objects, boosts);
        children.push_back(objects);
        children.push_back(boosts);
        children.push_back(Scenery());
        root["components"] = Json::array({MapComponent(), RacingLine()});
        return root;
    }

private:
    // Writes one entity per box, named after the group and its index, such as "Ground0". A null
    // layer leaves the layer out, and the alternate material goes to the boxes that the geometry
    // has marked.
    Json Group(const std::string& name, const std::vector<TrackBox>& boxes, const std::string& material,
               const std::string& alternate, const char* layer, bool collide) {
        Json group = Entity(name, Vec3(0));
        group["children"] = Json::array();
        for (size_t i = 0; i < boxes.size(); ++i) {
            Json e = BoxEntity(name + std::to_string(i), boxes[i]);
            e["components"].push_back(Renderer("box", boxes[i].alternate ? alternate : material));
            if (collide) e["components"].push_back({{"type", "BoxCollider"}});
            if (layer) e["layer"] = layer;
            group["children"].push_back(e);
        }
        return group;
    }

    Json Surface() {
        return Group("Ground", _g.ground(), _materials + "Ground", _materials + "GroundAlt", "Ground", true);
    }
    Json Rails() { return Group("Rails", _g.rails(), _materials + "Rail", _materials + "Rail", nullptr, true); }
    Json EdgeLines() {
        // Edge lines are for show: they get no collider, so nothing bumps into them.
        return Group("Edges", _g.edgeLines(), _materials + "Edge", _materials + "Edge", nullptr, false);
    }

    Json Boundaries() {
        Json group = Entity("Boundaries", Vec3(0));
        group["children"] = Json::array();
        // A zone has a trigger collider and the "Death" tag but no renderer, so it detects what
        // enters without blocking it or being seen.
        auto zone = [&](const std::string& name, const TrackBox& box) {
            Json e = BoxEntity(name, box);
            e["tag"] = "Death";
            e["components"].push_back({{"type", "BoxCollider"}, {"isTrigger", true}});
            group["children"].push_back(e);
        };
        for (size_t i = 0; i < _g.gapZones().size(); ++i) zone("Gap" + std::to_string(i), _g.gapZones()[i]);
        // One floor serves the whole track, next to a zone of its own for each gap zone.
        zone("Floor", _g.deathFloor());
        return group;
    }

    Json Waypoints() {
        Json group = Entity("Waypoints", Vec3(0));
        group["children"] = Json::array();
        float end = _t.FinishDistance() + TrackTemplateWriter::kPastFinish;
        for (int i = 0; i < 2; ++i) {
            Lane lane = Lane(i + 1);
            Json chain = Entity(LaneName(lane), Vec3(0));
            chain["children"] = Json::array();
            int n = 0;
            // The first waypoint lies 2 past the spawn, which is before the finish because the
            // parser demands more than 5 units between them. The extra 0.01 keeps a last waypoint
            // that float steps push slightly beyond the end.
            for (float d = _t.spawnAt + 2; d < end + 0.01f; d += TrackTemplateWriter::kWaypointSpacing)
                chain["children"].push_back(
                    Entity("W" + std::to_string(++n), _g.PoseAt(d).Lateral(_l.Offset(lane, d))));
            group["children"].push_back(chain);
        }
        return group;
    }

    Json Finish() {
        float at = _t.FinishDistance();
        TrackPose pose = _g.PoseAt(at);
        float half = _g.WidthAt(at) / 2;
        Json finish = Entity("Finish", pose.position, pose.heading);
        // The trigger is one unit wider than the track, so a width of 4 gives 5. Its centre is
        // raised by half the height, so it reaches from the ground up to 3. The confetti paths
        // must match the entity names used further down.
        finish["components"] = Json::array(
            {{{"type", "End"}, {"confetti", Json::array({"@Finish/ConfettiLeft", "@Finish/ConfettiRight"})}},
             {{"type", "BoxCollider"},
              {"isTrigger", true},
              {"size", V({2 * half + 1, kFinishHeight, kFinishDepth})},
              {"center", V({0, kFinishHeight / 2, 0})}}});
        Json& parts = finish["children"] = Json::array();
        // Moves the posts off the surface: at width 4 they stand at -2.3 and 2.3, and with a size
        // of 0.3 their inner faces are at 2.15. The banner is then 4.9 long and ends flush with
        // their outer faces.
        float postX = half + kPostSize;
        for (float side : {-1.0f, 1.0f})
            parts.push_back(Piece(side < 0 ? "PostLeft" : "PostRight", "box", "Tracks/Materials/FinishPost",
                                  {side * postX, kFinishHeight / 2, 0}, {kPostSize, kFinishHeight, kPostSize}));
        parts.push_back(Piece("Banner", "box", "Tracks/Materials/Banner", {0, kFinishHeight, 0},
                              {2 * postX + kPostSize, 0.6f, 0.2f}));
        // A chequered strip painted across the surface.
        int squares = std::max(4, int(std::round(2 * half / 0.5f)));
        float square = 2 * half / float(squares);
        // The two rows lie on either side of the finish line. Adding row and column makes the
        // colours alternate in both directions, and the slight height lifts the strip clear of the
        // surface.
        for (int row = 0; row < 2; ++row)
            for (int k = 0; k < squares; ++k)
                parts.push_back(Piece("Check" + std::to_string(row) + "_" + std::to_string(k), "box",
                                      (row + k) % 2 ? "Tracks/Materials/CheckerDark" : "Tracks/Materials/CheckerLight",
                                      {-half + square * (float(k) + 0.5f), 0.01f, (float(row) - 0.5f) * square},
                                      {square, 0.03f, square}));
        for (float side : {-1.0f, 1.0f}) {
            Json confetti = Entity(side < 0 ? "ConfettiLeft" : "ConfettiRight", {side * postX, kFinishHeight, 0});
            // The side flips the sideways turn, so the two emitters mirror each other.
            confetti["rotation"] = V({-60, side * -20, 0});
            confetti["components"] = Json::array(
                {{{"type", "ParticleEffect"},
                  {"playOnAwake", false},
                  {"loop", false},
                  {"duration", 1.5},
                  {"burstCount", 80},
                  {"emissionRate", 0},
                  {"startLifetime", 2.0},
                  {"startSpeed", 6},
                  {"startSize", 0.15},
                  {"gravityModifier", 0.6},
                  {"shapeAngle", 35},
                  {"shapeRadius", 0.2},
                  {"simulationSpace", 1},
                  {"startColor", side < 0 ? Json::array({1.0, 0.35, 0.6, 1}) : Json::array({1.0, 0.85, 0.2, 1})}}});
            parts.push_back(confetti);
        }
        return finish;
    }

    void PlaceObjects(Json& objects, Json& boosts) {
        objects["children"] = Json::array();
        boosts["children"] = Json::array();
        for (const TrackObject& o : _t.objects) {
            // Every message names the entry as well as the object's name. An object with a problem
            // is left out and the loop goes on, so one run reports the problems of all objects.
            std::string where = o.Label() + " (" + o.name + ")";
            auto kind = _kinds.find(o.kind);
            if (kind == _kinds.end()) {
                _errors.push_back(where + ": unknown kind '" + o.kind + "'");
                continue;
            }
            const TrackObjectKind& k = kind->second;
            // Stretching divides by the kind's width further down, so a kind without one cannot be
            // used for a span or a row.
            if (o.width > 0 && !(k.width > 0)) {
                _errors.push_back(where + ": kind '" + o.kind + "' has no width to stretch across the track");
                continue;
            }
            const float width = o.width > 0 ? o.width : k.width;
            // How far the outer side reaches beyond the edge; negative means it fits. On a track
            // of width 4, an object 2 wide at offset -1.5 gives 1.5 + 1 - 2 = 0.5 and is refused.
            // The absolute offset lets one formula serve both sides.
            const float past = std::abs(o.offset) + width / 2 - _g.WidthAt(o.at) / 2;
            if (past > kEdgeTolerance) {
                char amount[16];
                std::snprintf(amount, sizeof amount, "%.2f", double(past));
                _errors.push_back(where + ": reaches " + amount + " past the track's edge");
                continue;
            }
            TrackPose pose = _g.PoseAt(o.at);
            // The object's own yaw is added to the track's heading, so 0 faces along the track
            // even within a curve.
            Json e = Entity(o.name, pose.Lateral(o.offset), pose.heading + o.yaw);
            e["template"] = k.templatePath;
            // The template is built at the kind's width, so the ratio brings it to the wanted one:
            // a kind 2 wide on a span of 6 gets 3. Height and depth stay as they are.
            if (o.width > 0) e["scale"] = V({o.width / k.width, 1, 1});
            // The text was produced by dump() in the parser, so it parses again without a check.
            if (!o.overrides.empty()) e["overrides"] = Json::parse(o.overrides);
            (k.parent == "Boosts" ? boosts : objects)["children"].push_back(e);
        }
    }

    // Islands with trees and rocks in the water around the track, never under it.
    Json Scenery() {
        Json group = Entity("Scenery", Vec3(0));
        Json& items = group["children"] = Json::array();
        const TrackBox& floor = _g.deathFloor();
        // The sheet is centred on the death floor and grows with it: a floor 100 long gives a
        // scale of 12.
        Json water = Piece("Water", "plane", _materials + "Water", {floor.center.x, kWaterLevel, floor.center.z},
                           {floor.size.x / 10 + 2, 1, floor.size.z / 10 + 2});
        items.push_back(water);
        // Seeded with the track's name, so renaming a track changes its scenery. The order of the
        // draws counts as well: one more call to Next shifts every value after it.
        Dice dice(_t.name);
        int n = 0;
        for (float d = 2; d < _g.length(); d += kSceneryStep)
            for (float side : {-1.0f, 1.0f}) {
                float roll = dice.Next();
                // Measured from the centre line, at least 2.5 beyond the edge: on a width of 4
                // this gives 4.5 up to 9.5.
                float distance = _g.WidthAt(d) / 2 + 2.5f + dice.Next() * 5;
                Vec3 at = _g.PoseAt(d).Lateral(side * distance);
                // About a fifth of the spots stay empty so that the scenery looks uneven. The
                // clearance test is needed where the track bends back, since a spot beside one
                // stretch may lie on another.
                if (roll > 0.8f || !Clear(at, 2.0f)) continue;
                Json island = Entity("Island" + std::to_string(++n), {at.x, kWaterLevel, at.z}, dice.Next() * 360);
                float size = 1.6f + dice.Next() * 1.6f;
                island["children"] = Json::array(
                    {Piece("Sand", "cylinder", _materials + "Sand", {0, 0, 0}, {size * 1.4f, 0.3f, size * 1.4f})});
                Json& parts = island["children"];
                // The same roll also picks the kind: below 0.55 a tree, from there to 0.8 a rock.
                if (roll < 0.55f) {
                    // The trunk's height h also places the leaves, so both move together: h = 2
                    // puts the trunk's centre at 1.3 and the leaves at 2.8.
                    float h = 1.2f + dice.Next() * 1.5f;
                    parts.push_back(
                        Piece("Trunk", "cylinder", _materials + "Trunk", {0, 0.3f + h / 2, 0}, {0.35f, h / 2, 0.35f}));
                    parts.push_back(Piece("Leaves", "sphere", _materials + "Leaves", {0, 0.3f + h + 0.5f, 0},
                                          Vec3(1.4f + dice.Next())));
                } else {
                    parts.push_back(Piece("Rock", "sphere", _materials + "Rock", {size * 0.3f, 0.4f, 0},
                                          {1.2f, 0.8f + dice.Next() * 0.6f, 1.0f}));
                }
                items.push_back(island);
            }
        return group;
    }

    // No part of the track passes within `radius` of the point's footprint.
    bool Clear(const Vec3& at, float radius) const {
        // Samples the centre line once per unit over the whole length, so the cost of each
        // candidate grows with the track. Height is ignored. Squared distances are compared, which
        // avoids a square root: width 4 and radius 2 keep 4 units clear of the centre line.
        for (float d = 0; d <= _g.length(); d += 1) {
            Vec3 p = _g.PoseAt(d).position;
            float keep = _g.WidthAt(d) / 2 + radius;
            if ((p.x - at.x) * (p.x - at.x) + (p.z - at.z) * (p.z - at.z) < keep * keep) return false;
        }
        return true;
    }

    Json MapComponent() {
        const TrackSettings& m = _t.map;
        // The "@" values are paths below the root, so renaming PlayerSpawn, Boosts or Boundaries
        // in Root or Boundaries() means changing them here too.
        Json map = {{"type", "Map"},
                    {"hasIA", m.hasIA},
                    {"distanceAIToTarget", m.distanceAIToTarget},
                    {"characterDoNotDie", m.characterDoNotDie},
                    {"specialMapType", m.specialMapType},
                    {"excludedBonus", m.excludedBonus},
                    {"playerSpawn", "@PlayerSpawn"},
                    {"playerCharacter", m.playerCharacter},
                    {"boosts", "@Boosts"},
                    {"mapBoundaries", "@Boundaries"}};
        // The rivals and their waypoint chains are created under the same condition in Root;
        // without them these paths would point at nothing.
        if (m.hasIA) {
            map["AI1"] = "@AI1";
            map["AI2"] = "@AI2";
            map["targetA1Parent"] = "@Waypoints/AI1";
            map["targetA2Parent"] = "@Waypoints/AI2";
        }
        // The track file gives these paths relative to the Objects group, so "Scene/Cam" becomes
        // "@Objects/Scene/Cam".
        if (!m.characterAnimator.empty()) map["characterAnimator"] = "@Objects/" + m.characterAnimator;
        if (!m.camAnim.empty()) map["camAnim"] = "@Objects/" + m.camAnim;
        return map;
    }

    Json RacingLine() {
        Json points = Json::array();
        float end = _t.FinishDistance() + TrackTemplateWriter::kPastFinish;
        for (float d = _t.spawnAt;; d += TrackTemplateWriter::kLineSpacing) {
            // Pulls the last step back so that the line ends exactly at `end`. From 2 to 10 with a
            // spacing of 3, the points lie at 2, 5, 8 and 10.
            d = std::min(d, end);
            points.push_back(V(_g.PoseAt(d).Lateral(_l.Offset(Lane::Player, d))));
            // The loop has no condition of its own. Testing after the point is stored gets the end
            // point in, and without this exit the clamped distance would repeat forever.
            if (d >= end) break;
        }
        return {{"type", "RacingLine"}, {"points", points}};
    }

    const TrackDefinition& _t;
    const TrackGeometry& _g;
    const TrackLanes& _l;
    const TrackObjectKinds& _kinds;
    std::vector<std::string>& _errors;
    std::string _materials;
};

}  // namespace

Json TrackTemplateWriter::Write(const TrackDefinition& track, const TrackGeometry& geometry, const TrackLanes& lanes,
                                const TrackObjectKinds& kinds, std::vector<std::string>& errors) {
    // The Writer lives just for this expression, so its references stay valid throughout. A
    // document comes back even when errors were added, so the caller has to look at the list
    // before using it.
    return Writer(track, geometry, lanes, kinds, errors).Root();
}
