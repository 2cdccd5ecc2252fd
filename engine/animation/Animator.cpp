/*
 * Steps a state machine once per Update: bind the controller, take at most one transition, advance
 * the state's time, pose the transforms, then send the clip events that the step crossed. The
 * parameter calls bind first too, so a value set right after assigning a controller lands in the
 * new controller's slots. Bools and triggers share one vector indexed like the controller's
 * parameter list, and a trigger is a bool that TakeTransition clears. State changes go through
 * Enter, whose entry counter lets Update notice that an event handler caused one.
 */
#include "engine/animation/Animator.h"
#include "engine/content/Reflection.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace wisp {
namespace {
// Static because currentState returns a reference, which must outlive the call.
const std::string kNoState;
using Type = AnimatorController::ParameterType;
}  // namespace

// Cheap when nothing changed, as it compares only the pointers. The new controller and its values
// must be in place before Enter, which looks up the state's clip through _bound. Triggers start
// unset whatever their default says.
void Animator::Bind() {
    if (controller == _bound) return;
    _bound = controller;
    _values.clear();
    if (_bound)
        for (const auto& p : _bound->parameters) _values.push_back(p.type == Type::Bool && p.defaultValue);
    Enter(_bound ? _bound->defaultState : -1);
}

// The returned index is valid for both the controller's parameters and _values. GetBool passes
// anyType so that it can read triggers as well.
int Animator::Parameter(const std::string& name, Type type, bool anyType) {
    Bind();
    int index = _bound ? _bound->FindParameter(name) : -1;
    if (index >= 0 && (anyType || _bound->parameters[size_t(index)].type == type)) return index;
    // One set remembers all warnings of this animator; curve paths and event methods are stored
    // with a prefix, so they cannot collide with each other's entries.
    if (_reported.insert(name).second) {
        std::string what = index < 0 ? "does not exist" : type == Type::Bool ? "is not a bool" : "is not a trigger";
        Log::Warning("Animator on '" + entity().name() + "': parameter '" + name + "' " + what);
    }
    return -1;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int p = Parameter(name, Type::Bool); p >= 0) _values[size_t(p)] = value;
}

bool Animator::GetBool(const std::string& name) {
    int p = Parameter(name, Type::Bool, true);
    return p >= 0 && _values[size_t(p)];
}

void Animator::SetTrigger(const std::string& name) {
    if (int p = Parameter(name, Type::Trigger); p >= 0) _values[size_t(p)] = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (int p = Parameter(name, Type::Trigger); p >= 0) _values[size_t(p)] = false;
}

const std::string& Animator::currentState() {
    Bind();
    return _state >= 0 ? _bound->states[size_t(_state)].name : kNoState;
}

// Entering the current state again also restarts its time and raises the counter. A state of -1
// means none: the bindings are dropped and Update does nothing further.
void Animator::Enter(int state) {
    _state = state;
    _stateTime = 0;
    ++_entries;
    _bindings.clear();
    if (state < 0) return;
    // Resolve each curve's transform once per entry, one binding per transform.
    const AnimationClip& clip = _bound->states[size_t(state)].clip;
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        const AnimationClip::Curve& c = clip.curves[i];
        Entity* e = c.path.empty() ? &entity() : entity().Find(c.path);
        if (!e) {
            if (!c.optional && _reported.insert("path:" + c.path).second)
                Log::Warning("Animator on '" + entity().name() + "': no child '" + c.path + "' for a curve of state '" +
                             _bound->states[size_t(state)].name + "'");
            continue;
        }
        Transform* t = &e->transform();
        auto it = std::find_if(_bindings.begin(), _bindings.end(), [t](const Binding& b) { return b.target == t; });
        if (it == _bindings.end()) {
            _bindings.push_back({t, {-1, -1, -1, -1, -1, -1, -1, -1, -1}});
            // The append may have moved the vector's storage, so the iterator is taken anew.
            it = _bindings.end() - 1;
        }
        // The enum value is the slot: localEulerAngles.y is 4. If two curves drive the same
        // property of one transform, the later one in the clip wins.
        it->curve[int(c.property)] = int(i);
    }
}

// All conditions must match, so a transition without conditions depends on its exit time alone. A
// negative exit time means there is none.
bool Animator::Holds(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions)
        if (_values[size_t(c.parameter)] != c.value) return false;
    if (t.exitTime >= 0) {
        const AnimationClip& clip = _bound->states[size_t(_state)].clip;
        // The exit time is a fraction of the clip's length: 0.5 of a 0.6 s clip allows leaving
        // from 0.3 s on. State time is not wrapped, so 2 waits for two full loops.
        if (_stateTime < double(t.exitTime) * double(clip.length)) return false;
    }
    return true;
}

void Animator::TakeTransition() {
    // Transitions from any state first, then those of the current state, each in file order.
    // One from any state back into the current state only fires when it uses up a trigger,
    // so a held bool does not restart the state every frame.
    for (int pass = 0; pass < 2; ++pass)
        for (int index : _bound->TransitionsFrom(pass == 0 ? AnimatorController::kAnyState : _state)) {
            const AnimatorController::Transition& t = _bound->transitions[size_t(index)];
            if (!Holds(t)) continue;
            bool usesTrigger = false;
            for (const auto& c : t.conditions)
                if (_bound->parameters[size_t(c.parameter)].type == Type::Trigger) {
                    // Cleared only after the whole transition holds, so a trigger whose other
                    // conditions fail stays set for a later frame.
                    _values[size_t(c.parameter)] = false;
                    usesTrigger = true;
                }
            if (pass == 0 && t.to == _state && !usesTrigger) continue;
            Enter(t.to);
            // One transition per call: the new state's own transitions wait for the next Update,
            // so a chain of states advances one state per frame.
            return;
        }
}

// Relies on the order of the Property enum: position starts at slot 0, rotation at 3 and scale at
// 6, each as x, y, z.
void Animator::ApplyCurves(float clipTime) {
    const AnimationClip& clip = _bound->states[size_t(_state)].clip;
    const auto evaluate = [&](const Binding& b, int property, Vec3& values) {
        // Axes without a curve keep the value passed in, which is why the current vector is
        // fetched before each evaluation.
        for (int axis = 0; axis < 3; ++axis)
            if (int c = b.curve[property + axis]; c >= 0) values[axis] = clip.curves[size_t(c)].Evaluate(clipTime, clip.length);
    };
    const auto any = [](const Binding& b, int property) {
        return b.curve[property] >= 0 || b.curve[property + 1] >= 0 || b.curve[property + 2] >= 0;
    };
    for (Binding& b : _bindings) {
        Transform* t = b.target.Get();
        // The target may have been destroyed since the state was entered; its curves are then
        // skipped.
        if (!t) continue;
        // Only the properties with curves are written: each write marks the chain changed.
        if (any(b, 0)) {
            Vec3 position = t->localPosition();
            evaluate(b, 0, position);
            t->SetLocalPosition(position);
        }
        if (any(b, 3)) {
            Vec3 euler = b.written && b.writtenVersion == t->version() ? b.euler : t->localEulerAngles();
            evaluate(b, 3, euler);
            t->SetLocalEulerAngles(euler);
            b.euler = euler;
        }
        if (any(b, 6)) {
            Vec3 scale = t->localScale();
            evaluate(b, 6, scale);
            t->SetLocalScale(scale);
        }
        // Taken after the scale write as well; read earlier, this animator's own writes would look
        // like an outside change and force the angles to be read back next frame.
        b.writtenVersion = t->version();
        b.written = true;
    }
}

// An inactive entity ends the descent, so nothing below it receives events either.
void Animator::CollectReceivers(const Entity& e) {
    if (!e.activeInHierarchy()) return;
    // A component whose type has no methods never answers an event: it is left out.
    for (const auto& c : e.components())
        if (const TypeInfo* type = TypeRegistry::Find(c->TypeName()); type && !type->methods.empty())
            _receivers.push_back({Ref<Component>(c.get()), type});
    for (const Entity* child : e.children()) CollectReceivers(*child);
}

void Animator::SendEvent(const AnimationClip::Event& e) {
    // Any change of the subtree's components, children or activation moves the version.
    if (const uint64_t version = Engine::Get().structureVersion(); version != _receiversVersion) {
        // The list is cleared before collecting because CollectReceivers only appends; otherwise
        // components would be called twice.
        _receivers.clear();
        CollectReceivers(entity());
        _receiversVersion = version;
    }
    const Ref<Animator> self(this);
    bool received = false;
    for (size_t i = 0; i < _receivers.size(); ++i) {
        const Receiver& r = _receivers[i];
        // The call goes to every receiver that has the method, not just the first. One destroyed
        // by an earlier handler resolves to null and is passed over.
        if (Component* c = r.component.Get(); c && TypeRegistry::CallMethod(*r.type, *c, e.method, e.arg))
            received = true;
        if (!self) return;  // a handler destroyed this animator, and the list with it
    }
    if (!received && _reported.insert("event:" + e.method).second)
        Log::Warning("Animator on '" + entity().name() + "': no component has a method '" + e.method +
                     "' for the clip event");
}

// The transition comes before the time advances, so a state entered in this frame already plays
// its first step from 0 and events at time 0 are met.
void Animator::Update() {
    Bind();
    if (_state < 0) return;
    const std::shared_ptr<AnimatorController> keep = _bound;  // handlers may swap the controller
    TakeTransition();
    const AnimationClip& clip = keep->states[size_t(_state)].clip;
    // Read after TakeTransition, which may have reset the time to 0.
    const double from = _stateTime;
    _stateTime += double(Time::deltaTime());
    ApplyCurves(clip.ClipTime(_stateTime));

    // The pose is applied before events go out, so handlers see the transforms of this frame. The
    // collected pointers lead into the clip, which the local reference to the controller keeps
    // alive.
    _due.clear();
    clip.CollectEvents(from, _stateTime, _due);
    const Ref<Animator> self(this);
    // Comparing state indices would miss a state that was entered again; the counter catches that
    // too.
    const uint32_t entry = _entries;
    for (const AnimationClip::Event* e : _due) {
        SendEvent(*e);
        // A handler may have destroyed this animator, changed its state or disabled it.
        if (!self || _entries != entry || _bound != keep || !isActiveAndEnabled()) return;
    }
}

// "enabled" is read by the template loader for every component.
WISP_FIELDS(Animator, controller)

}  // namespace wisp
