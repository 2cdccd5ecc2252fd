/*
 * Forwards a component's identity and routine calls to its entity and the current engine; only
 * switching a component on or off carries logic of its own.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"

namespace wisp {

Component::~Component() = default;

Transform& Component::transform() const { return _entity->transform(); }
const std::string& Component::name() const { return _entity->name(); }
const std::string& Component::tag() const { return _entity->tag(); }
bool Component::CompareTag(const std::string& t) const { return _entity->CompareTag(t); }

// The flag is stored even on a detached, prototype or inactive component, but no hook fires then.
// Clearing _onEnableCalled before OnDisable keeps a nested call from firing it twice.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_entity || _entity->isPrototype() || !_entity->activeInHierarchy()) return;
    Engine& engine = Engine::Get();
    if (enabled) {
        engine.OnBecameActive(this);
    } else if (_onEnableCalled) {
        _onEnableCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) { return Engine::Get().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { Engine::Get().StopRoutine(handle); }
void Component::StopAllRoutines() { Engine::Get().StopRoutinesOf(*this); }

} // namespace wisp
