#pragma once
// What an animator state plays: a length, looping or not, curves that move transforms of the
// animator's entity or its descendants, and events that call a named method at given times.
// A clip without curves is procedural: its state only keeps time and fires its events.
//
// JSON: {"length": 0.6, "loop": true,
//        "curves": [{"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.3, 0.1], [0.6, 0]]},
//                   {"property": "localEulerAngles.z", "wave": {"base": 0, "amplitude": 5, "cycles": 1}}],
//        "events": [{"time": 0.3, "method": "footStep"}, {"time": 0.1, "method": "StepEffect", "int": 1}]}
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace wisp {

class AnimationClip {
public:
    // Local transform values; rotations as Euler degrees.
    enum class Property { PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ, ScaleX, ScaleY, ScaleZ };

    struct Key {
        float time;
        float value;
    };

    struct Curve {
        std::string path; // "" for the animator's own entity, else a descendant ("Body/Head")
        // A part only some models of a shared controller have: its absence is not reported.
        bool optional = false;
        Property property = Property::PositionX;
        // Keyframed: linear between keys, held before the first and after the last.
        std::vector<Key> keys;
        // Without keys, a wave: base + amplitude * sin(2 pi (cycles * t / length + phase)).
        float base = 0, amplitude = 0, cycles = 1, phase = 0;

        float Evaluate(float clipTime, float clipLength) const;
    };

    struct Event {
        float time;
        std::string method;
        int arg = 0;
    };

    float length = 1;
    bool loop = true;
    std::vector<Curve> curves;
    std::vector<Event> events; // by time

    // Reads a clip; errors are appended as "at <JSON pointer>: <what is wrong>".
    static AnimationClip Parse(const nlohmann::json& json, const std::string& pointer,
                               std::vector<std::string>& errors);

    // Where in the clip a state is `stateTime` seconds after it began.
    float ClipTime(double stateTime) const;
    // The events met while the state's time runs over [from, to), in order; a clip that does
    // not loop also fires the events at its very end once.
    void CollectEvents(double from, double to, std::vector<const Event*>& out) const;
};

} // namespace wisp
