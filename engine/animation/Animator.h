#pragma once
// Runs an AnimatorController on its entity: keeps the parameter values, takes transitions,
// plays the current state's clip (moving transforms of the entity and its descendants) and
// sends the clip's events as method calls to the components of the entity and its children
// (see TypeRegistry::CallMethod; components expose them with t.Method("Name", &T::Name)).
//
// Advances in Update on scaled time, so a disabled animator is frozen where it is. A parameter
// name the controller does not have is logged once per animator and otherwise ignored.
#include "engine/animation/AnimatorController.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace wisp {

class Animator : public Component {
public:
    WISP_TYPE(Animator, Component)

    // Replacing it starts over: default parameter values, default state.
    std::shared_ptr<AnimatorController> controller;

    void SetBool(const std::string& name, bool value);
    // A trigger reads true while it is set and not yet used by a transition.
    bool GetBool(const std::string& name);
    // Stays set until a transition uses it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // The current state's name; "" without a controller.
    const std::string& currentState();
    bool IsInState(const std::string& name) { return currentState() == name; }
    // Seconds since the current state began.
    double stateTime() const { return _stateTime; }

    void Update() override;

private:
    struct Binding {
        Ref<Transform> target;
        int curve[9];  // curve index per property, -1 for none
        // The Euler angles last written and the transform's version right after: while nothing
        // else turned it, the axes without a curve keep these values instead of being read
        // back from the rotation, which costs a round trip and drifts by rounding every frame.
        Vec3 euler{0};
        uint32_t writtenVersion = 0;
        bool written = false;
    };

    // Catches up with a changed controller.
    void Bind();
    // Index of a parameter of that type, or -1 (logged once per name).
    int Parameter(const std::string& name, AnimatorController::ParameterType type, bool anyType = false);
    void Enter(int state);
    bool Holds(const AnimatorController::Transition& t) const;
    void TakeTransition();
    void ApplyCurves(float clipTime);
    void SendEvent(const AnimationClip::Event& e);
    // The active components of `e` and its subtree that have methods, in search order, into
    // _receivers.
    void CollectReceivers(const Entity& e);

    std::shared_ptr<AnimatorController> _bound;
    std::vector<bool> _values;
    int _state = -1;
    double _stateTime = 0;
    uint32_t _entries = 0;  // rises with every state entered
    std::vector<Binding> _bindings;
    std::set<std::string> _reported;
    // Reused every frame, so playing clip events allocates nothing once warm.
    std::vector<const AnimationClip::Event*> _due;
    struct Receiver {
        Ref<Component> component;
        const TypeInfo* type;
    };
    // Kept while the scene's structure stays as it was when they were collected.
    std::vector<Receiver> _receivers;
    uint64_t _receiversVersion = 0;
};

}  // namespace wisp
