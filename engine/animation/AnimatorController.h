#pragma once
// The state machine an Animator runs: bool and trigger parameters, states that play clips, and
// transitions taken when parameters hold given values (and, optionally, when the state has
// played long enough). Loaded from ".controller.json" files in content:
//
//   {"parameters": [{"name": "Moving", "type": "bool"}, {"name": "Flying", "type": "bool", "default": true},
//                   {"name": "Punching", "type": "trigger"}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": {...}}, {"name": "Run", "clip": {...}}, {"name": "Punch", "clip": {...}}],
//    "transitions": [{"from": "Idle", "to": "Run", "conditions": {"Moving": true}},
//                    {"from": "Any", "to": "Punch", "conditions": {"Punching": true}},
//                    {"from": "Punch", "to": "Run", "exitTime": 1}]}
//
// Clips are described in AnimationClip.h. "Any" as a source means every state; the first state
// is the default unless "defaultState" names another.
#include "engine/animation/AnimationClip.h"
#include "engine/content/Asset.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wisp {

class AnimatorController : public Asset {
public:
    const char* TypeName() const override { return "AnimatorController"; }

    enum class ParameterType { Bool, Trigger };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        bool defaultValue = false;
    };
    struct Condition {
        int parameter;
        bool value; // triggers: always true (set)
    };
    static constexpr int kAnyState = -1;
    struct Transition {
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        float exitTime = -1; // in clip lengths since the state began; < 0: none
    };
    struct State {
        std::string name;
        AnimationClip clip;
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    // Indexes into `transitions` of those from `state` (kAnyState: from any state), in file order.
    const std::vector<int>& TransitionsFrom(int state) const {
        return state == kAnyState ? _fromAny : _fromState[size_t(state)];
    }

    // Index, or -1.
    int FindParameter(const std::string& name) const;
    int FindState(const std::string& name) const;

    // Null, with every problem listed in `error` ("at <JSON pointer>: ..." per line), when broken.
    static std::shared_ptr<AnimatorController> Parse(const nlohmann::json& json, std::string& error);
    static std::shared_ptr<AnimatorController> LoadFile(const std::filesystem::path& file, std::string& error);

private:
    // Built by Parse: the animator looks through a state's own transitions only.
    std::vector<int> _fromAny;
    std::vector<std::vector<int>> _fromState;
};

} // namespace wisp
