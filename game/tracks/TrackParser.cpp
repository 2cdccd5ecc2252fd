/*
 * Reads track JSON into a TrackDefinition and gathers problems in one shared list instead of
 * stopping at the first. Parse takes the top level and hands segments, lanes, map settings and
 * objects to a function for each, while Reader puts the place in front of its messages. Optional
 * fields start from a default and are overwritten where the key is present and has the right type.
 * Segments must be read before objects, because spans and rows take the track's width where they
 * stand, and water adds objects of its own. Checks that compare sections with each other run last,
 * once nothing before them has failed.
 */
#include "game/tracks/TrackParser.h"

#include "game/characters/HeroType.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>

using Json = nlohmann::json;

namespace {

// The position in this list is the number stored in specialMapType, so the order matters: SAVE is
// 2, which Parse tests for at its end. NONE is not listed and is stored as -1.
const char* const kSpecialTypes[] = {"DESTROY", "RUN", "SAVE"};
// The position is the number stored in excludedBonus, so "Giant" becomes 2. "None" holds place 0
// and is refused as an exclusion.
const char* const kBonuses[] = {"None", "Shield", "Giant", "Thanos", "FireMan", "SilverSurfer"};

// Reads the fields of one JSON object, reporting problems with the object's place in front.
class Reader {
public:
    // The node and the error list are kept by reference and must outlive the Reader. The place is
    // kept as its own copy, so callers can pass a temporary string.
    Reader(const Json& node, std::string where, std::vector<std::string>& errors)
        : _node(node), _where(std::move(where)), _errors(errors) {}

    // Call this first and give up on false: a value that is not an object has no named fields to
    // read.
    bool IsObject() {
        if (_node.is_object()) return true;
        Error("expected an object");
        return false;
    }
    void Error(const std::string& message) { _errors.push_back(_where.empty() ? message : _where + ": " + message); }
    bool Has(const char* key) const { return _node.contains(key); }
    // Throws when the key is absent, so callers ask Has first or already know that the key is
    // there.
    const Json& Get(const char* key) const { return _node.at(key); }

    // Keys other than `known` are typos a designer wants to hear about.
    void OnlyKeys(std::initializer_list<const char*> known) {
        for (auto& [key, value] : _node.items()) {
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (!found) Error("unknown key '" + key + "'");
        }
    }
    // A missing key or a wrong type leaves `out` as it was. That is how defaults work here: the
    // caller fills the field first and then reads over it.
    void Number(const char* key, float& out) {
        if (!Has(key)) return;
        if (!Get(key).is_number())
            Error(std::string(key) + " must be a number");
        else
            out = Get(key).get<float>();
    }
    void Bool(const char* key, bool& out) {
        if (!Has(key)) return;
        if (!Get(key).is_boolean())
            Error(std::string(key) + " must be true or false");
        else
            out = Get(key).get<bool>();
    }
    // An empty text counts as an error rather than as "not given"; to keep the default, the key
    // must be left out.
    void Text(const char* key, std::string& out) {
        if (!Has(key)) return;
        if (!Get(key).is_string() || Get(key).get<std::string>().empty())
            Error(std::string(key) + " must be a non-empty text");
        else
            out = Get(key).get<std::string>();
    }
    void RailsField(const char* key, Rails& out) {
        if (!Has(key)) return;
        const Json& v = Get(key);
        // A value that is not a string turns into an empty one, which matches no choice below and
        // so falls through to the error.
        std::string s = v.is_string() ? v.get<std::string>() : "";
        if (s == "none")
            out = Rails::None;
        else if (s == "left")
            out = Rails::Left;
        else if (s == "right")
            out = Rails::Right;
        else if (s == "both")
            out = Rails::Both;
        else
            Error(std::string(key) + " must be \"both\", \"left\", \"right\" or \"none\"");
    }

private:
    const Json& _node;
    std::string _where;
    std::vector<std::string>& _errors;
};

constexpr float kMaxWidth = 40;
constexpr float kMaxSegmentLength = 1000;

// Reads the lane names of an object's "lanes" into a bit per lane.
void LaneList(Reader& r, const Json& node, unsigned& lanes) {
    // A value that is not a list is refused, but an empty list passes and selects no lane.
    bool ok = node.is_array();
    for (const Json& name : node) {
        int lane = -1;
        for (int i = 0; i < kLaneCount; ++i)
            if (name.is_string() && name.get<std::string>() == LaneName(Lane(i))) lane = i;
        ok = ok && lane >= 0;
        // Lane i sets bit i, so lanes 0 and 2 together give 1 + 4 = 5, and naming a lane twice
        // changes nothing. Unknown names add no bit and lead to one shared error after the loop.
        if (lane >= 0) lanes |= 1u << lane;
    }
    if (!ok) r.Error("lanes must be a list of \"player\", \"AI1\" and \"AI2\"");
}

void ParseSegment(const Json& node, int number, float width, Rails rails, TrackSegment& seg,
                  std::vector<std::string>& errors) {
    Reader r(node, "segment " + std::to_string(number), errors);
    if (!r.IsObject()) return;
    r.OnlyKeys({"length", "turn", "radius", "width", "rails", "gap", "water"});
    // The track's defaults go in before the segment's own keys are read, so a segment that leaves
    // out width or rails inherits them.
    seg.width = width;
    seg.rails = rails;
    r.Number("width", seg.width);
    r.RailsField("rails", seg.rails);
    if (!(seg.width > 0)) r.Error("width must be > 0");
    if (seg.width > kMaxWidth) r.Error("width must be at most " + std::to_string(int(kMaxWidth)));
    bool straight = r.Has("length");
    bool curve = r.Has("turn") || r.Has("radius");
    // Equal flags mean that both forms were given or neither was. Either way the length is
    // unclear, so the checks that build on it are skipped.
    if (straight == curve) {
        r.Error("give either a length (straight) or a turn and a radius (curve)");
        return;
    }
    if (straight) {
        r.Number("length", seg.length);
        if (!(seg.length > 0)) r.Error("length must be > 0");
    } else {
        r.Number("turn", seg.turn);
        r.Number("radius", seg.radius);
        if (seg.turn == 0 || std::abs(seg.turn) > 180) r.Error("turn must be between -180 and 180 degrees, not 0");
        // Half the width plus 0.5 keeps the inner edge of the curve at least 0.5 away from the
        // centre it turns around. A width of 4 therefore needs a radius of 2.5 or more.
        if (!(seg.radius > 0))
            r.Error("radius must be > 0");
        else if (seg.width > 0 && seg.radius < seg.width / 2 + 0.5f)
            r.Error("radius must be at least half the width plus 0.5");
        // Arc length along the centre line, the same whichever way the curve turns: radius 8 and
        // 90 degrees give 8 * 90 * pi / 180, about 12.57. Distances along the track add up from
        // these lengths.
        seg.length = seg.radius * std::abs(seg.turn) * float(M_PI) / 180.0f;
    }
    // The geometry lays one box per metre or so: a level-sized bound keeps a typo from building millions.
    if (seg.length > kMaxSegmentLength)
        r.Error("the segment is longer than " + std::to_string(int(kMaxSegmentLength)) + " units");
    if (r.Has("gap")) {
        const Json& g = r.Get("gap");
        // All parts of the shape are tested before the numbers are read. A malformed gap also ends
        // the segment here, so its water is not looked at.
        if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number()) {
            r.Error("gap must be [from, to], two lateral offsets");
            return;
        }
        seg.hasGap = true;
        seg.gapFrom = g[0].get<float>();
        seg.gapTo = g[1].get<float>();
        // Offsets count from the centre line, so a width of 4 allows -2 to 2. The 0.001 margins
        // absorb float rounding, so a gap that ends exactly on the edge still passes. [-2, 0] is
        // fine, while [-2, 2] would leave no ground at all.
        float half = seg.width / 2;
        if (!(seg.gapFrom < seg.gapTo))
            r.Error("gap must go from left to right (from < to)");
        else if (seg.gapFrom < -half - 0.001f || seg.gapTo > half + 0.001f)
            r.Error("gap must lie within the width");
        else if (seg.gapTo - seg.gapFrom >= seg.width - 0.001f)
            r.Error("gap covers the whole width: nothing can pass");
    }
    if (r.Has("water")) {
        // The flag is set even when the checks below fail; Parse then adds a water object too, but
        // returns false, so it goes no further.
        seg.water = true;
        LaneList(r, r.Get("water"), seg.swimLanes);
        if (!seg.hasGap) r.Error("water fills a gap: give the gap too");
        if (seg.IsCurve()) r.Error("water lies on straights only");
    }
}

// The water of a segment, as the object that builds it: a sheet from the segment's start over
// its length, as wide as the gap.
TrackObject WaterObject(const TrackSegment& seg, int number, float start) {
    TrackObject water;
    water.kind = "water";
    water.name = "Water" + std::to_string(number);
    water.waterOf = number;
    // `start` is the sum of the lengths of the earlier segments, so the sheet begins where its own
    // segment does.
    water.at = start;
    // The middle of the gap: [-2, 0] puts the sheet at offset -1, with a width of 2.
    water.offset = (seg.gapFrom + seg.gapTo) / 2;
    // Overrides are kept as JSON text, the same form ParseObject and ParseRow store, and the
    // template writer parses them back.
    water.overrides = Json{{"WaterSurface", {{"length", seg.length}, {"width", seg.gapTo - seg.gapFrom}}}}.dump();
    return water;
}

void ParseLane(const Json& node, Lane lane, std::vector<LaneKey>& keys, std::vector<std::string>& errors) {
    std::string where = std::string("lane ") + LaneName(lane);
    if (node.is_number()) {
        // A plain number is a constant offset, stored as a single key at distance 0.
        keys.push_back({0, node.get<float>()});
        return;
    }
    bool ok = node.is_array() && !node.empty();
    // The pairs are all checked before the first is stored, so a bad list adds no keys. For a
    // value that is not a list, `ok` is already false and the loop cannot make it true again.
    for (const Json& k : node) ok = ok && k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number();
    if (!ok) {
        errors.push_back(where + ": expected an offset or [[distance, offset], ...]");
        return;
    }
    for (const Json& k : node) keys.push_back({k[0].get<float>(), k[1].get<float>()});
    // Equal distances are refused as well as falling ones, so two neighbouring keys have a
    // distance above zero between them. The first offence ends the check.
    for (size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].at > keys[i - 1].at)) {
            errors.push_back(where + ": distances must grow from key to key");
            return;
        }
}

void ParseObject(const Json& node, int number, float trackWidth, TrackObject& obj, std::vector<std::string>& errors) {
    Reader r(node, "object " + std::to_string(number), errors);
    if (!r.IsObject()) return;
    r.OnlyKeys({"kind", "name", "at", "offset", "yaw", "span", "lanes", "overrides"});
    if (!r.Has("kind")) r.Error("kind is missing");
    if (!r.Has("at")) r.Error("at (distance along the track) is missing");
    r.Text("kind", obj.kind);
    // The entry number is the object's place in the file counted from 1, not its index in
    // track.objects, where water comes first and a row takes up several places.
    obj.entry = number;
    // The default name needs the kind, so the kind is read first: a wall that is third in the list
    // becomes "wall3" unless it has a name of its own.
    obj.name = obj.kind + std::to_string(number);
    r.Text("name", obj.name);
    // A slash separates an object from its children in paths such as "Scene/Cam", so a name that
    // held one could not be found by its first part.
    if (obj.name.find('/') != std::string::npos) r.Error("name must not contain '/'");
    r.Number("at", obj.at);
    r.Number("offset", obj.offset);
    r.Number("yaw", obj.yaw);
    bool span = false;
    r.Bool("span", span);
    if (span) {
        // Giving the key at all is an error, even with the value 0.
        if (r.Has("offset")) r.Error("a span lies across the whole track: give no offset");
        // A width above zero is what tells the template writer to stretch the object; others keep
        // the width of their kind.
        obj.width = trackWidth;
    }
    if (r.Has("lanes")) LaneList(r, r.Get("lanes"), obj.lanes);
    if (r.Has("overrides")) {
        if (!r.Get("overrides").is_object())
            r.Error("overrides must be an object of {\"Child/Type\": {field: value}}");
        else
            obj.overrides = r.Get("overrides").dump();
    }
}

// The Portal fields that give a row's portal its hero: a hero's name, "Random" (any unlocked
// hero, Flash or Hulk) or "Unlockable" (an unlocked hero once there is one, Flash before).
bool PortalHero(const std::string& label, Json& fields) {
    if (label == "Random") {
        fields = {{"fullRandomHero", true}};
        return true;
    }
    if (label == "Unlockable") {
        fields = {{"type", int(HeroType::Flash)}, {"herosUnlockablePortal", true}};
        return true;
    }
    for (int hero = 0; hero < kHeroCount; ++hero)
        if (label == HeroName(HeroType(hero))) {
            // The hero's number is stored, not its name, so the portal's type follows the order of
            // HeroType.
            fields = {{"type", hero}};
            return true;
        }
    return false;
}

// A gap this wide stays between two portals of a row.
constexpr float kRowGap = 0.25f;

// A row of portals side by side across the track, each lane through the portal chosen for it.
void ParseRow(const Json& node, int number, float trackWidth, std::vector<TrackObject>& out,
              std::vector<std::string>& errors) {
    Reader r(node, "object " + std::to_string(number), errors);
    r.OnlyKeys({"kind", "name", "at", "heroes", "player", "AI1", "AI2"});
    TrackObject base;
    base.kind = "portal";
    base.entry = number;
    r.Text("kind", base.kind);
    base.name = "Row" + std::to_string(number);
    r.Text("name", base.name);
    if (base.name.find('/') != std::string::npos) r.Error("name must not contain '/'");
    if (!r.Has("at")) r.Error("at (distance along the track) is missing");
    r.Number("at", base.at);
    // Get would throw without this key; Parse sends an entry here only when it is an object that
    // has "heroes".
    const Json& heroes = r.Get("heroes");
    bool ok = heroes.is_array() && heroes.size() >= 2 && heroes.size() <= 3;
    for (const Json& h : heroes) ok = ok && h.is_string();
    if (!ok) {
        r.Error("heroes must list two or three portals: hero names, \"Random\" or \"Unlockable\"");
        return;
    }
    // Slots share the width evenly. On a width of 4, two portals get slots of 2, stand at offsets
    // -1 and 1 and are 1.75 wide each. With three, the slots are about 1.33 and the offsets about
    // -1.33, 0 and 1.33.
    const float slot = trackWidth / float(heroes.size());
    std::vector<std::string> labels;
    for (size_t i = 0; i < heroes.size(); ++i) {
        TrackObject portal = base;
        std::string label = heroes[i].get<std::string>();
        Json fields;
        // An unknown hero is reported but its portal is still added, so the labels and the stored
        // portals stay in step for the lane lookup below.
        if (!PortalHero(label, fields)) r.Error("unknown hero '" + label + "'");
        portal.name = base.name + "_" + std::to_string(i + 1);
        portal.offset = -trackWidth / 2 + slot * (float(i) + 0.5f);
        portal.width = slot - kRowGap;
        portal.overrides = Json{{"Portal", fields}}.dump();
        out.push_back(portal);
        labels.push_back(label);
    }
    // The row's portals are the last ones in `out`, one per label, so this is the index of the
    // first. Label i belongs to out[first + i].
    const size_t first = out.size() - labels.size();
    for (int lane = 0; lane < kLaneCount; ++lane) {
        const char* key = LaneName(Lane(lane));
        if (!r.Has(key)) continue;
        const Json& choice = r.Get(key);
        std::string label = choice.is_string() ? choice.get<std::string>() : "";
        long count = std::count(labels.begin(), labels.end(), label);
        // A lane must match exactly one label. A row may show the same hero twice, as long as no
        // lane picks that hero, since it would be unclear which portal is meant.
        if (count != 1) {
            r.Error(std::string(key) + " must name one portal of the row" + (count > 1 ? " (it appears twice)" : ""));
            continue;
        }
        // The bit is added to those already set, so several lanes can share one portal.
        out[first + size_t(std::find(labels.begin(), labels.end(), label) - labels.begin())].lanes |= 1u << lane;
    }
}

// The array's size is deduced from the argument, so a longer list needs no change here. Names must
// match exactly, case included; -1 means not found.
template <size_t N>
int IndexOf(const char* const (&names)[N], const std::string& name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return int(i);
    return -1;
}

void ParseSettings(const Json& node, TrackSettings& map, std::vector<std::string>& errors) {
    Reader r(node, "map", errors);
    if (!r.IsObject()) return;
    r.OnlyKeys({"hasIA", "distanceAIToTarget", "characterDoNotDie", "specialMapType", "excludedBonus",
                "playerCharacter", "rivals", "characterAnimator", "camAnim"});
    r.Bool("hasIA", map.hasIA);
    r.Number("distanceAIToTarget", map.distanceAIToTarget);
    // This also runs when the key is left out, so the default in TrackSettings has to be above
    // zero too.
    if (!(map.distanceAIToTarget > 0)) r.Error("distanceAIToTarget must be > 0");
    r.Bool("characterDoNotDie", map.characterDoNotDie);
    if (r.Has("specialMapType")) {
        const Json& v = r.Get("specialMapType");
        std::string s = v.is_string() ? v.get<std::string>() : "";
        map.specialMapType = s == "NONE" ? -1 : IndexOf(kSpecialTypes, s);
        // NONE and an unknown word both end up as -1, so the text has to be compared again to tell
        // them apart.
        if (s != "NONE" && map.specialMapType < 0) r.Error("specialMapType must be NONE, DESTROY, RUN or SAVE");
    }
    if (r.Has("excludedBonus")) {
        const Json& v = r.Get("excludedBonus");
        if (!v.is_array()) r.Error("excludedBonus must be a list of bonus names");
        // A bad entry is reported and skipped, and the rest of the list is still read.
        for (const Json& b : v) {
            int bonus = b.is_string() ? IndexOf(kBonuses, b.get<std::string>()) : -1;
            // Catches unknown names and values that are not text, both -1, as well as "None" at 0.
            if (bonus <= 0)
                r.Error("unknown bonus " + b.dump() + " (Shield, Giant, Thanos, FireMan, SilverSurfer)");
            else
                map.excludedBonus.push_back(bonus);
        }
    }
    r.Text("playerCharacter", map.playerCharacter);
    if (r.Has("rivals")) {
        const Json& v = r.Get("rivals");
        // The size and both types are tested first, so the two slots are filled together or not at
        // all.
        if (!v.is_array() || v.size() != 2 || !v[0].is_string() || !v[1].is_string())
            r.Error("rivals must be two template paths");
        else
            for (int i = 0; i < 2; ++i) map.rivals[i] = v[size_t(i)].get<std::string>();
    }
    r.Text("characterAnimator", map.characterAnimator);
    r.Text("camAnim", map.camAnim);
}

}  // namespace

bool TrackParser::Parse(const Json& json, TrackDefinition& track, std::vector<std::string>& errors) {
    // The caller's list may already hold errors. Success is judged by whether this call added to
    // it, not by whether it is empty.
    size_t before = errors.size();
    // The empty place leaves top-level messages without a prefix.
    Reader r(json, "", errors);
    if (!r.IsObject()) return false;
    r.OnlyKeys({"theme", "width", "rails", "spawnAt", "finishAt", "lanes", "map", "segments", "objects"});
    r.Text("theme", track.theme);
    // The width and rails used when the track itself names none; segments start from these values.
    float width = 4;
    Rails rails = Rails::Both;
    r.Number("width", width);
    r.RailsField("rails", rails);
    r.Number("spawnAt", track.spawnAt);
    r.Number("finishAt", track.finishAt);
    if (!r.Has("segments") || !r.Get("segments").is_array() || r.Get("segments").empty()) {
        r.Error("segments must be a non-empty list");
    } else {
        const Json& segments = r.Get("segments");
        track.segments.resize(segments.size());
        float start = 0;
        for (size_t i = 0; i < segments.size(); ++i) {
            TrackSegment& seg = track.segments[i];
            ParseSegment(segments[i], int(i) + 1, width, rails, seg, errors);
            // Must come before the length is added, since water begins at its segment's start.
            // With lengths 12 and 4, water in the second segment starts at 12.
            if (seg.water) track.objects.push_back(WaterObject(seg, int(i) + 1, start));
            start += seg.length;
        }
    }
    if (r.Has("lanes")) {
        const Json& lanes = r.Get("lanes");
        Reader lr(lanes, "lanes", errors);
        if (lr.IsObject()) {
            lr.OnlyKeys({"player", "AI1", "AI2"});
            for (int i = 0; i < kLaneCount; ++i)
                if (lanes.contains(LaneName(Lane(i))))
                    ParseLane(lanes[LaneName(Lane(i))], Lane(i), track.lanes[i], errors);
        }
    }
    if (r.Has("map")) ParseSettings(r.Get("map"), track.map, errors);
    if (r.Has("objects")) {
        const Json& objects = r.Get("objects");
        if (!objects.is_array()) {
            r.Error("objects must be a list");
        } else {
            // Each entry adds one object, or two or three for a valid row, behind the water
            // objects that are already in the list.
            for (size_t i = 0; i < objects.size(); ++i) {
                const Json& o = objects[i];
                // Spans and rows take the width where they stand.
                float at = o.is_object() && o.contains("at") && o["at"].is_number() ? o["at"].get<float>() : 0;
                float trackWidth = track.WidthAt(at);
                if (o.is_object() && o.contains("heroes"))
                    ParseRow(o, int(i) + 1, trackWidth, track.objects, errors);
                else
                    ParseObject(o, int(i) + 1, trackWidth, track.objects.emplace_back(), errors);
            }
            // Names must be unique because paths look objects up by name. The list includes water
            // and row portals, so an object called "Water3" clashes with the water of segment 3.
            // The later of the two gets the error, which names the earlier one.
            for (size_t i = 0; i < track.objects.size(); ++i)
                for (size_t j = 0; j < i; ++j)
                    if (track.objects[i].name == track.objects[j].name)
                        errors.push_back(track.objects[i].Label() + ": name '" + track.objects[i].name +
                                         "' is taken by " + track.objects[j].Label());
        }
    }
    // The checks below measure against the track's length and finish, which mean little if a
    // segment failed. Range errors therefore show up only after the errors above are gone.
    if (errors.size() != before) return false;

    float length = track.Length();
    float finish = track.FinishDistance();
    if (!(track.spawnAt >= 0.5f)) errors.push_back("spawnAt must be at least 0.5");
    // With a spawn at 2 the finish must lie beyond 7.
    if (!(finish > track.spawnAt + 5)) errors.push_back("the finish line must lie more than 5 units past the spawn");
    // A finish at 60 needs a track of at least 64.
    if (finish + 4 > length) errors.push_back("the track must run on at least 4 units past the finish line");
    // Both ends of the track count as inside, so an object may stand at 0 or exactly at the full
    // length.
    for (const TrackObject& o : track.objects)
        if (o.at < 0 || o.at > length)
            errors.push_back(o.Label() + ": at lies outside the track (0 to " +
                             std::to_string(int(length)) + ")");
    // "Object" or "Object/Child/Path": the first part names an object.
    auto named = [&](const std::string& path) {
        std::string name = path.substr(0, path.find('/'));
        for (const TrackObject& o : track.objects)
            if (o.name == name) return true;
        return false;
    };
    if (!track.map.characterAnimator.empty() && !named(track.map.characterAnimator))
        errors.push_back("map: characterAnimator names no object ('" + track.map.characterAnimator + "')");
    if (!track.map.camAnim.empty() && !named(track.map.camAnim))
        errors.push_back("map: camAnim names no object ('" + track.map.camAnim + "')");
    // The 2 is SAVE's place in kSpecialTypes. A reference that is given but names no object is
    // reported by the two checks above.
    if (track.map.specialMapType == 2 && (track.map.characterAnimator.empty() || track.map.camAnim.empty()))
        errors.push_back("map: a SAVE map needs characterAnimator and camAnim");
    return errors.size() == before;
}
