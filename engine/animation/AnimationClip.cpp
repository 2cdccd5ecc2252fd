/*
 * Turns a clip's JSON into curves and events, then answers for a playing state what value a curve
 * has and which events a time step crosses. Parse hands curves to ReadCurve, and both report
 * through one Reader that appends to the caller's list and lets reading go on, so a clip comes
 * back even when errors were found. The sorting done while reading is relied on later: Evaluate
 * searches the keys by bisection and CollectEvents emits events in stored order. Evaluate expects
 * a time already mapped by ClipTime, while CollectEvents takes the unwrapped state time because it
 * has to tell loops apart.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wisp {
namespace {

using Json = nlohmann::json;

constexpr int kMaxLoopsPerStep = 64; // events of a long frame over a very short looping clip

struct PropertyName {
    const char* name;
    AnimationClip::Property property;
};
// Maps the JSON spelling of a property to its enum value; a name must match one of these exactly,
// including case.
constexpr PropertyName kProperties[] = {
    {"localPosition.x", AnimationClip::Property::PositionX},
    {"localPosition.y", AnimationClip::Property::PositionY},
    {"localPosition.z", AnimationClip::Property::PositionZ},
    {"localEulerAngles.x", AnimationClip::Property::RotationX},
    {"localEulerAngles.y", AnimationClip::Property::RotationY},
    {"localEulerAngles.z", AnimationClip::Property::RotationZ},
    {"localScale.x", AnimationClip::Property::ScaleX},
    {"localScale.y", AnimationClip::Property::ScaleY},
    {"localScale.z", AnimationClip::Property::ScaleZ},
};

// Checks types while reading and records each problem under its JSON pointer instead of throwing,
// so one pass over a clip can report several mistakes.
class Reader {
public:
    explicit Reader(std::vector<std::string>& errors) : _errors(errors) {}

    void Error(const std::string& pointer, const std::string& what) {
        _errors.push_back("at " + pointer + ": " + what);
    }

    // False only when the value is no object at all. Unknown fields are reported but still give
    // true, so a misspelt key does not stop the known ones from being read.
    bool Object(const Json& j, const std::string& pointer, std::initializer_list<const char*> known) {
        if (!j.is_object()) {
            Error(pointer, "expected an object");
            return false;
        }
        for (auto& item : j.items()) {
            const std::string& key = item.key();
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
                Error(pointer + "/" + key, "unknown field '" + key + "'");
        }
        return true;
    }
    // An absent or mistyped field leaves the output untouched, so the defaults set in the struct
    // stay in force.
    void Number(const Json& j, const char* key, const std::string& pointer, float& out) {
        if (!j.contains(key)) return;
        if (j[key].is_number())
            out = j[key].get<float>();
        else
            Error(pointer + "/" + key, "expected a number");
    }
    void Bool(const Json& j, const char* key, const std::string& pointer, bool& out) {
        if (!j.contains(key)) return;
        if (j[key].is_boolean())
            out = j[key].get<bool>();
        else
            Error(pointer + "/" + key, "expected a boolean");
    }

private:
    std::vector<std::string>& _errors;
};

// On an error the curve is returned as far as it was filled, and Parse appends it regardless,
// which keeps curve indices equal to those in the JSON array.
AnimationClip::Curve ReadCurve(Reader& r, const Json& j, const std::string& at) {
    AnimationClip::Curve c;
    if (!r.Object(j, at, {"path", "optional", "property", "keys", "wave"})) return c;
    r.Bool(j, "optional", at, c.optional);
    if (j.contains("path")) {
        if (j["path"].is_string())
            c.path = j["path"].get<std::string>();
        else
            r.Error(at + "/path", "expected a string");
    }
    const Json* prop = j.contains("property") ? &j["property"] : nullptr;
    const PropertyName* found = nullptr;
    if (prop && prop->is_string())
        for (const PropertyName& p : kProperties)
            if (*prop == p.name) found = &p;
    if (found)
        c.property = found->property;
    else
        r.Error(at + "/property", "expected one of localPosition, localEulerAngles or localScale with .x, .y or .z");

    // Equal answers mean both are present or both are missing; exactly one of them is allowed.
    if (j.contains("keys") == j.contains("wave")) {
        r.Error(at, "a curve has either \"keys\" or a \"wave\"");
        return c;
    }
    if (j.contains("keys")) {
        const Json& keys = j["keys"];
        if (!keys.is_array() || keys.empty()) {
            r.Error(at + "/keys", "expected an array of [time, value] pairs");
            return c;
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            const Json& k = keys[i];
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
                r.Error(at + "/keys/" + std::to_string(i), "expected [time, value]");
                // A bad pair is skipped alone. If none is left, the empty key list makes Evaluate
                // treat the curve as a wave with zero amplitude, a constant 0.
                continue;
            }
            c.keys.push_back({k[0].get<float>(), k[1].get<float>()});
        }
        // Stable, so keys sharing a time keep their file order: [0.3, 1], [0.3, 5] makes a jump
        // from 1 to 5 at 0.3.
        std::stable_sort(c.keys.begin(), c.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    } else {
        const Json& w = j["wave"];
        std::string wat = at + "/wave";
        if (!r.Object(w, wat, {"base", "amplitude", "cycles", "phase"})) return c;
        r.Number(w, "base", wat, c.base);
        r.Number(w, "amplitude", wat, c.amplitude);
        r.Number(w, "cycles", wat, c.cycles);
        r.Number(w, "phase", wat, c.phase);
    }
    return c;
}

} // namespace

AnimationClip AnimationClip::Parse(const Json& j, const std::string& pointer, std::vector<std::string>& errors) {
    Reader r(errors);
    AnimationClip clip;
    if (!r.Object(j, pointer, {"length", "loop", "curves", "events"})) return clip;
    r.Number(j, "length", pointer, clip.length);
    // Length divides in Evaluate and CollectEvents and is the modulus in ClipTime, so a positive
    // value has to be in place even after an error.
    if (!(clip.length > 0)) {
        r.Error(pointer + "/length", "must be above 0");
        clip.length = 1;
    }
    r.Bool(j, "loop", pointer, clip.loop);
    if (j.contains("curves")) {
        if (!j["curves"].is_array()) r.Error(pointer + "/curves", "expected an array");
        // The array test sits in the loop condition, so a value of the wrong type gives one error
        // and no iterations.
        for (size_t i = 0; j["curves"].is_array() && i < j["curves"].size(); ++i)
            clip.curves.push_back(ReadCurve(r, j["curves"][i], pointer + "/curves/" + std::to_string(i)));
    }
    if (j.contains("events")) {
        const Json& events = j["events"];
        if (!events.is_array()) r.Error(pointer + "/events", "expected an array");
        for (size_t i = 0; events.is_array() && i < events.size(); ++i) {
            const Json& e = events[i];
            std::string at = pointer + "/events/" + std::to_string(i);
            if (!r.Object(e, at, {"time", "method", "int"})) continue;
            Event ev{0, "", 0};
            r.Number(e, "time", at, ev.time);
            // Only reported: the event is still added to the clip with the time it was given.
            if (ev.time < 0 || ev.time > clip.length) r.Error(at + "/time", "must lie within the clip");
            if (e.contains("method") && e["method"].is_string() && !e["method"].get<std::string>().empty())
                ev.method = e["method"].get<std::string>();
            else
                r.Error(at + "/method", "expected a method name");
            if (e.contains("int")) {
                if (e["int"].is_number_integer())
                    ev.arg = e["int"].get<int>();
                else
                    r.Error(at + "/int", "expected an integer");
            }
            clip.events.push_back(ev);
        }
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    return clip;
}

// For a wave with base 0, amplitude 5, cycles 1 and phase 0 in a clip of length 2, t = 0.5 gives a
// quarter turn and so the value 5. With keys, the clip length plays no part.
float AnimationClip::Curve::Evaluate(float t, float clipLength) const {
    if (keys.empty()) {
        float angle = 2 * std::numbers::pi_v<float> * (cycles * t / clipLength + phase);
        return base + amplitude * std::sin(angle);
    }
    // These two returns also guard the search below: past them t lies strictly between the first
    // and last key, so a next key exists and has one before it.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    // Between keys [0, 0] and [0.3, 0.1], t = 0.15 is half the span and gives 0.05.
    return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
}

// A clip that does not loop stays at its length once finished. A looping one of length 0.6 maps
// 1.5 s to 0.3 and exactly 0.6 s to 0. The remainder is taken in double, so a long-running state
// loses little precision before narrowing.
float AnimationClip::ClipTime(double stateTime) const {
    if (!loop) return float(std::min(stateTime, double(length)));
    return float(std::fmod(stateTime, double(length)));
}

// The results point into this clip's own event list, so they hold only while the clip lives and
// that list is unchanged. An empty or backward step yields nothing.
void AnimationClip::CollectEvents(double from, double to, std::vector<const Event*>& out) const {
    if (events.empty() || to <= from) return;
    const double len = length;
    if (!loop) {
        // The step that reached the end has already delivered the last events; without this return
        // they could fire again on later frames.
        if (from >= len) return;
        const bool reachesEnd = to >= len;
        // The half-open range would drop an event exactly at the end when the step stops there,
        // and the next step returns early, so the step reaching the end includes it.
        for (const Event& e : events)
            if (e.time >= from && (e.time < to || (reachesEnd && e.time <= len))) out.push_back(&e);
        return;
    }
    const double first = std::floor(from / len);
    // Both ends are inclusive, so at most 65 cycles are visited, and events in cycles beyond that
    // are dropped for this step.
    const double last = std::min(std::floor(to / len), first + kMaxLoopsPerStep);
    for (double cycle = first; cycle <= last; ++cycle)
        for (const Event& e : events) {
            // With length 0.6, an event at 0.1 and a step from 0.5 to 0.8, cycle 0 gives 0.1,
            // which is too early, and cycle 1 gives 0.7, which fires. Going cycle by cycle keeps
            // the output in time order across the wrap.
            double at = cycle * len + e.time;
            if (at >= from && at < to) out.push_back(&e);
        }
}

} // namespace wisp
