#pragma once
// Base of everything attached to an entity. Overridable lifecycle hooks run in the
// frame's phases (see Engine).
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>
#include <type_traits>
#include <vector>

namespace wisp {

class Entity;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Entity& entity() const { return *_entity; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    // Behaviour switch; Transform ignores it.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines belong to this component: dropped when it is destroyed or its entity
    // becomes inactive. The body runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Type name as registered for content; "" for unregistered types.
    virtual const char* TypeName() const { return ""; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

    // Which per-frame hooks a type overrides, so the engine calls only those.
    enum Phases : uint8_t { kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4, kAllPhases = 7 };
    template <class T>
    static constexpr uint8_t PhasesOf() {
        return uint8_t((std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()> ? 0 : kFixedUpdatePhase) |
                       (std::is_same_v<decltype(&T::Update), void (Component::*)()> ? 0 : kUpdatePhase) |
                       (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? 0 : kLateUpdatePhase));
    }
    // Components built without their static type (type-erased) keep every phase.
    void SetPhases(uint8_t phases) { _phases = phases; }
    uint8_t phases() const { return _phases; }

    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }

private:
    friend class Entity;
    friend class Engine;
    Entity* _entity = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _onEnableCalled = false;
    bool _started = false;
    bool _startQueued = false;
    uint8_t _phases = kAllPhases;
};

}  // namespace wisp

#include "engine/core/Entity.h"

namespace wisp {
inline bool Component::isActiveAndEnabled() const { return _enabled && _entity->activeInHierarchy(); }
template <class T>
T* Component::GetComponent() const {
    return _entity->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _entity->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _entity->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _entity->GetComponentInParent<T>();
}
}  // namespace wisp

// Inside a registered class, in its public part: the name content uses for the type, and the
// base whose registered fields it inherits.
#define WISP_TYPE(Type, Base) \
    using WispSelf = Type;    \
    using WispBase = Base;    \
    const char* TypeName() const override { return #Type; }
