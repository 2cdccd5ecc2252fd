/*
 * Builds an animator's state machine from JSON, or reports the problems found in it. A Parser
 * fills the controller's public vectors section by section, with parameters and states before
 * transitions, because transitions store indexes that are looked up by name. Once the root is
 * known to be an object, errors accumulate instead of ending the parse, and a single one makes the
 * result null. Only an error-free controller gets the lists behind TransitionsFrom. File loading
 * wraps the same parse, and a static initializer registers it with Resources.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/content/ContentJson.h"
#include "engine/content/Resources.h"

namespace wisp {
namespace {

using Json = nlohmann::json;

const char* const kAny = "Any";

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

// A parameter or state entry: an object whose "name" is a non-empty string.
bool IsNamedObject(const Json& j) {
    return j.is_object() && j.contains("name") && j["name"].is_string() && !j["name"].get<std::string>().empty();
}

// Writes straight into the controller it refers to. Entries with a bad field are still stored, so
// that later sections can resolve their names and one mistake does not set off more; the errors
// gathered here are what make Parse discard the result.
struct Parser {
    AnimatorController& c;
    std::vector<std::string> errors;

    void Error(const std::string& pointer, const std::string& what) { errors.push_back("at " + pointer + ": " + what); }

    // Null tells the caller to skip the section, whether it is absent or of the wrong type. The
    // contains check must come first, because a const nlohmann object may not be indexed with a
    // key it lacks.
    const Json* Array(const Json& j, const char* key, bool required) {
        if (!j.contains(key)) {
            if (required) Error("/" + std::string(key), "missing");
            return nullptr;
        }
        if (!j[key].is_array()) {
            Error("/" + std::string(key), "expected an array");
            return nullptr;
        }
        return &j[key];
    }

    void Parameters(const Json& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& p = list[i];
            std::string at = "/parameters/" + std::to_string(i);
            if (!IsNamedObject(p)) {
                Error(at, "expected {\"name\": ..., \"type\": \"bool\" or \"trigger\"}");
                continue;
            }
            AnimatorController::Parameter param;
            param.name = p["name"].get<std::string>();
            // A missing or non-string type becomes "", which matches neither name and so ends in
            // the error branch below.
            std::string type = p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "";
            if (type == "bool")
                param.type = AnimatorController::ParameterType::Bool;
            else if (type == "trigger")
                param.type = AnimatorController::ParameterType::Trigger;
            else
                Error(at + "/type", "expected \"bool\" or \"trigger\"");
            // The type is settled before this loop because "default" can be visited before "type".
            // After an unknown type the parameter is still a Bool, so a boolean default adds no
            // second error.
            for (auto& [key, value] : p.items()) {
                if (key == "name" || key == "type") continue;
                if (key != "default")
                    Error(at + "/" + key, "unknown field '" + key + "'");
                else if (!value.is_boolean() || param.type == AnimatorController::ParameterType::Trigger)
                    Error(at + "/default", "only bools have a default, true or false");
                else
                    param.defaultValue = value.get<bool>();
            }
            // The lookup has to precede the push, or the parameter would find itself and count as
            // a duplicate.
            if (c.FindParameter(param.name) >= 0)
                Error(at + "/name", "parameter '" + param.name + "' is defined twice");
            c.parameters.push_back(param);
        }
    }

    void States(const Json& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& s = list[i];
            std::string at = "/states/" + std::to_string(i);
            if (!IsNamedObject(s)) {
                Error(at, "expected {\"name\": ..., \"clip\": {...}}");
                continue;
            }
            AnimatorController::State state;
            state.name = s["name"].get<std::string>();
            if (state.name == kAny) Error(at + "/name", "\"Any\" stands for every state and cannot name one");
            if (c.FindState(state.name) >= 0) Error(at + "/name", "state '" + state.name + "' is defined twice");
            // A state without "clip" is accepted and keeps a default-constructed clip.
            for (auto& [key, value] : s.items()) {
                if (key == "clip") {
                    std::vector<std::string> clipErrors;
                    state.clip = AnimationClip::Parse(value, at + "/clip", clipErrors);
                    errors.insert(errors.end(), clipErrors.begin(), clipErrors.end());
                } else if (key != "name") {
                    Error(at + "/" + key, "unknown field '" + key + "'");
                }
            }
            c.states.push_back(std::move(state));
        }
    }

    // Resolves a state name to its index, so States must have run. Failure returns 0 rather than
    // FindState's -1, because -1 is also kAnyState; the recorded error ensures that this
    // placeholder never reaches a finished controller.
    int StateRef(const Json& t, const char* key, const std::string& at, bool allowAny) {
        if (!t.contains(key) || !t[key].is_string()) {
            Error(at + "/" + key, "expected a state name");
            return 0;
        }
        std::string name = t[key].get<std::string>();
        if (allowAny && name == kAny) return AnimatorController::kAnyState;
        int index = c.FindState(name);
        if (index < 0) Error(at + "/" + key, "no state named '" + name + "'");
        return std::max(index, 0);
    }

    void Transitions(const Json& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& t = list[i];
            std::string at = "/transitions/" + std::to_string(i);
            if (!t.is_object()) {
                Error(at, "expected an object");
                continue;
            }
            AnimatorController::Transition tr;
            tr.from = StateRef(t, "from", at, true);
            tr.to = StateRef(t, "to", at, false);
            for (auto& [key, value] : t.items()) {
                if (key == "from" || key == "to") continue;
                if (key == "exitTime") {
                    // Negative values are refused because a negative exitTime means there is none.
                    // 0 is valid and counts as an exit time in the check after the loop.
                    if (value.is_number() && value.get<float>() >= 0)
                        tr.exitTime = value.get<float>();
                    else
                        Error(at + "/exitTime", "expected a number of clip lengths, 0 or more");
                } else if (key == "conditions") {
                    Conditions(value, at + "/conditions", tr);
                } else {
                    Error(at + "/" + key, "unknown field '" + key + "'");
                }
            }
            // Rejected conditions are not stored, so a transition whose only condition names an
            // unknown parameter is reported here as well.
            if (tr.conditions.empty() && tr.exitTime < 0) Error(at, "a transition needs conditions or an exit time");
            c.transitions.push_back(std::move(tr));
        }
    }

    // Appends one condition per key, storing the parameter's index instead of its name, so
    // Parameters must have run before.
    void Conditions(const Json& j, const std::string& at, AnimatorController::Transition& tr) {
        if (!j.is_object()) {
            Error(at, "expected {\"parameter\": value, ...}");
            return;
        }
        for (auto& [name, value] : j.items()) {
            int p = c.FindParameter(name);
            if (p < 0) {
                Error(at + "/" + name, "no parameter named '" + name + "'");
                continue;
            }
            bool trigger = c.parameters[size_t(p)].type == AnimatorController::ParameterType::Trigger;
            // A bool may be compared with true or false, but a trigger only with true, which keeps
            // the rule stated for Condition::value.
            if (!value.is_boolean() || (trigger && !value.get<bool>())) {
                Error(at + "/" + name,
                      trigger ? "a trigger condition is true (the trigger is set)" : "expected true or false");
                continue;
            }
            tr.conditions.push_back({p, value.get<bool>()});
        }
    }
};

}  // namespace

// A linear scan that returns the first match. Parser also calls it on the half-filled list to
// detect duplicates.
int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

// On success `error` is overwritten with an empty string, since there are no lines to join.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const Json& json, std::string& error) {
    auto controller = std::make_shared<AnimatorController>();
    Parser p{*controller, {}};
    if (!json.is_object()) {
        error = "at /: expected an object";
        return nullptr;
    }
    for (auto& [key, value] : json.items())
        if (key != "parameters" && key != "states" && key != "transitions" && key != "defaultState")
            p.Error("/" + key, "unknown field '" + key + "'");
    // These calls must keep this order: conditions look up parameters, and both transitions and
    // defaultState look up states.
    if (const Json* list = p.Array(json, "parameters", false)) p.Parameters(*list);
    if (const Json* list = p.Array(json, "states", true)) p.States(*list);
    // Reports an empty "states" array. With earlier errors it stays quiet, since a missing section
    // or malformed entries have already been listed.
    if (controller->states.empty() && p.errors.empty()) p.Error("/states", "a controller needs at least one state");
    if (const Json* list = p.Array(json, "transitions", false)) p.Transitions(*list);
    if (json.contains("defaultState")) {
        const Json& d = json["defaultState"];
        int index = d.is_string() ? controller->FindState(d.get<std::string>()) : -1;
        if (index < 0)
            p.Error("/defaultState", "expected the name of a state");
        else
            controller->defaultState = index;
    }
    error = Join(p.errors);
    if (!p.errors.empty()) return nullptr;
    // Sized by state rather than by transition, so a state with no way out still has an empty list
    // for TransitionsFrom to return.
    controller->_fromState.resize(controller->states.size());
    // Here `from` is kAnyState or a valid index, as errors have returned above. With states Idle,
    // Run, Punch and transitions from Idle, Any and Punch, _fromState becomes {0}, {}, {2} and
    // _fromAny becomes {1}.
    for (size_t i = 0; i < controller->transitions.size(); ++i) {
        const int from = controller->transitions[i].from;
        (from == kAnyState ? controller->_fromAny : controller->_fromState[size_t(from)]).push_back(int(i));
    }
    return controller;
}

// A read failure passes on the error from ReadContentJson unchanged; only parse errors get the
// file name added here.
std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& file,
                                                                 std::string& error) {
    Json json;
    if (!ReadContentJson(file, json, error)) return nullptr;
    auto controller = Parse(json, error);
    if (!controller) {
        // One line per problem, each naming the file.
        std::string out;
        // Walks the newline-separated messages. For "a\nb" the pieces start at 0 and 2; the last
        // one ends at size 3, so start becomes 4 and the loop stops.
        for (size_t start = 0; start <= error.size();) {
            size_t end = error.find('\n', start);
            if (end == std::string::npos) end = error.size();
            out += (out.empty() ? "" : "\n") + file.string() + " " + error.substr(start, end - start);
            start = end + 1;
        }
        error = out;
    }
    return controller;
}

namespace {
// Initializing this constant performs the registration at program start. The lambda converts the
// result to the Asset pointer the loader returns.
const bool g_registered = [] {
    Resources::RegisterLoader<AnimatorController>(
        {".controller.json"}, [](const std::filesystem::path& file, std::string& error) {
            return std::shared_ptr<Asset>(AnimatorController::LoadFile(file, error));
        });
    return true;
}();
}  // namespace

}  // namespace wisp
