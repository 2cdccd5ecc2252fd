/*
 * Runs the frame loop and, through it, component hooks, engine systems, routines and destruction.
 * RunFrame turns clock time into scaled and unscaled deltas, then goes through its phases in a
 * fixed order that the hooks rely on. Activation calls Awake and OnEnable at once but only queues
 * Start, while hierarchy changes mark the per-phase lists for a lazy rebuild. Destroy merely
 * queues an object; the end of the frame tears it down. Lists that outlive a hook hold slot and
 * generation, so entries for dead objects can be skipped.
 */
#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace wisp {
namespace {
Engine* g_current = nullptr;
// Tolerance that lets a fixed step run when rounding has left the accumulator a hair below a full
// step.
constexpr double kFixedEpsilon = 1e-9;

// A function-local static is built on first use, so registering a reset works even during static
// initialisation. The list belongs to the process, not to one engine, and is kept after running,
// so it runs again at the next shutdown.
std::vector<void (*)()>& ShutdownResets() {
    static std::vector<void (*)()> resets;
    return resets;
}
void RunShutdownResets() {
    for (void (*reset)() : ShutdownResets()) reset();
}
}  // namespace

// Held through unique_ptr, so a reference to an entry survives growth of _routines while its body
// runs. Stopping only sets `stopped`; the sweep in RunRoutines frees the coroutine, and `running`
// keeps it from freeing one that is still executing.
struct Engine::RoutineEntry {
    uint64_t id;
    Handle owner;
    Routine::Handle coroutine;
    int waitFrame = 0;
    double resumeAt = 0;
    bool stopped = false;
    bool running = false;
};

// A null clock means virtual time. The engine becomes the current one and remembers its
// predecessor, which the destructor restores, so nested engines must be destroyed in reverse order
// of creation.
Engine::Engine(std::unique_ptr<Clock> clock) : _clock(clock ? std::move(clock) : std::make_unique<VirtualClock>()) {
    _previous = g_current;
    g_current = this;
    _startClock = _lastClock = _clock->Now();
}

template <class Phase>
void Engine::RunSystems(Phase&& phase) {
    if (_systemOrderDirty) {
        _systemOrderDirty = false;
        std::vector<const SystemEntry*> entries;
        for (const SystemEntry& s : _systems) entries.push_back(&s);
        // The stable sort keeps systems of equal order in the sequence they have in _systems.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const SystemEntry* a, const SystemEntry* b) { return a->order < b->order; });
        _systemOrder.clear();
        for (const SystemEntry* s : entries) _systemOrder.push_back(s->system.get());
    }
    // Systems added meanwhile (lazily, by a system or a hook) change the list at the next phase.
    for (size_t i = 0, n = _systemOrder.size(); i < n; ++i) phase(*_systemOrder[i]);
}

Engine::~Engine() {
    // Systems shut down while entities still exist. Then the roots go, each teardown removing its
    // root from _roots, which is what ends the loop. g_current is restored last because hooks run
    // here may still call Get.
    RunSystems([](EngineSystem& s) { s.OnShutdown(); });
    while (!_roots.empty()) DestroyImmediate(_roots.back());
    for (auto& r : _routines)
        if (r->coroutine) r->coroutine.destroy();
    _routines.clear();
    _systems.clear();
    RunShutdownResets();
    g_current = _previous;
}

Engine& Engine::Get() {
    if (!g_current) {
        std::fprintf(stderr, "wisp: no engine is running\n");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::Current() { return g_current; }

VirtualClock* Engine::virtualClock() { return dynamic_cast<VirtualClock*>(_clock.get()); }

// ---- frames -----------------------------------------------------------------

void Engine::Step(double seconds) {
    // With any clock other than a virtual one `seconds` is ignored, and the frame covers the real
    // time that has passed.
    if (VirtualClock* vc = virtualClock()) vc->Advance(seconds);
    RunFrame();
}

void Engine::Advance(double seconds, double frameSeconds) {
    // Rounds to the nearest whole frame count, with at least one: 0.1 s in frames of 0.03 s gives
    // int(3.83) = 3 frames, so 0.09 s actually pass.
    int frames = int(seconds / frameSeconds + 0.5);
    RunFrames(std::max(frames, 1), frameSeconds);
}

void Engine::RunFrames(int count, double frameSeconds) {
    for (int i = 0; i < count && !_quitting; ++i) Step(frameSeconds);
}

void Engine::RunFrame() {
    double now = _clock->Now();
    double real = std::max(0.0, now - _lastClock);
    _lastClock = now;
    // A long stall is cut to kMaxDeltaTime and the excess is dropped from game time, so it cannot
    // trigger a burst of fixed steps. realtimeSinceStartup below still counts it in full.
    float unscaled = float(std::min(real, double(Time::kMaxDeltaTime)));
    _time.unscaledDeltaTime = unscaled;
    _time.deltaTime = unscaled * _time.timeScale;
    _time.unscaledTime += unscaled;
    _time.time += _time.deltaTime;
    _time.realtimeSinceStartup = now - _startClock;
    _time.fixedAccumulator += _time.deltaTime;
    ++_time.frameCount;

    // Fixed steps come before starts, so a component starting this frame gets its first
    // FixedUpdate in a later one. Starts come before Update, which skips components that have not
    // started.
    RunFixedSteps();
    RunSystems([](EngineSystem& s) { s.SampleInput(); });
    RunStarts();
    CallPhase(_updateList, &Component::Update);
    RunRoutines();
    RunSystems([](EngineSystem& s) { s.AdvanceTweens(); });
    CallPhase(_lateUpdateList, &Component::LateUpdate);
    RunSystems([](EngineSystem& s) { s.Render(); });
    // Runs after Render, so an object queued by Destroy during Update still exists for LateUpdate
    // and drawing in the same frame.
    RunEndOfFrame();
    RunSystems([](EngineSystem& s) { s.EndFrame(); });
}

void Engine::RunFixedSteps() {
    // Consumes whole steps and carries the rest over: with a step of 0.02, an accumulator of 0.05
    // runs two steps and keeps 0.01. A time scale of 0 adds nothing, so no new steps build up.
    while (_time.fixedAccumulator + kFixedEpsilon >= Time::kFixedDeltaTime) {
        _time.fixedAccumulator -= Time::kFixedDeltaTime;
        _time.fixedTime += Time::kFixedDeltaTime;
        _time.inFixedStep = true;
        CallPhase(_fixedUpdateList, &Component::FixedUpdate);
        RunSystems([](EngineSystem& s) { s.FixedStep(Time::kFixedDeltaTime); });
        _time.inFixedStep = false;
    }
    // The tolerance can let a step run slightly early and leave a tiny negative remainder.
    if (_time.fixedAccumulator < 0) _time.fixedAccumulator = 0;
}

void Engine::RunStarts() {
    // Components queued while Start runs (created by a Start) wait for the next frame.
    _startBatch.swap(_startQueue);
    for (const Handle& h : _startBatch) {
        Component* c = h.Get();
        if (!c) continue;
        // Cleared before the checks so that a component skipped here for being inactive or
        // disabled can be queued again by its next OnEnable.
        c->_startQueued = false;
        if (c->_started || !c->isActiveAndEnabled()) continue;
        // Set before the hook, so that switching itself off and on inside Start does not queue a
        // second Start.
        c->_started = true;
        c->Start();
    }
    _startBatch.clear();
}

void Engine::CallPhase(std::vector<Handle>& list, void (Component::*hook)()) {
    RebuildUpdateList();
    // Index loop: components created meanwhile join at the next rebuild, not this pass.
    for (size_t i = 0, n = list.size(); i < n; ++i)
        if (Component* c = list[i].Get(); c && c->_started && c->isActiveAndEnabled()) (c->*hook)();
}

void Engine::RebuildUpdateList() {
    if (!_updateListDirty) return;
    _updateListDirty = false;
    _fixedUpdateList.clear();
    _updateList.clear();
    _lateUpdateList.clear();
    for (size_t i = 0; i < _roots.size(); ++i) CollectUpdateList(_roots[i]);
}

// Walks depth first, an entity's components before its children, which gives the hook order.
// Inactive and disabled components are listed too, since CallPhase filters them; toggling them
// therefore needs no rebuild.
void Engine::CollectUpdateList(Entity* e) {
    for (const auto& c : e->_components) {
        Handle h{c.get(), c->SlotIndex(), c->SlotGeneration()};
        if (c->_phases & Component::kFixedUpdatePhase) _fixedUpdateList.push_back(h);
        if (c->_phases & Component::kUpdatePhase) _updateList.push_back(h);
        if (c->_phases & Component::kLateUpdatePhase) _lateUpdateList.push_back(h);
    }
    for (Entity* child : e->_children) CollectUpdateList(child);
}

// ---- lifecycle hooks ---------------------------------------------------------

void Engine::OnEntityCreated(Entity* entity) {
    if (!entity->_parent) _roots.push_back(entity);
    OnHierarchyChanged();
}

void Engine::OnComponentAttached(Component* c) {
    OnHierarchyChanged();
    // On an inactive entity even Awake is put off until the entity becomes active.
    if (c->_entity->_activeInHierarchy) OnBecameActive(c);
}

// Awake runs once, even for a disabled component. The second condition is read after it because
// Awake may disable, deactivate or destroy the component, or may already have caused OnEnable to
// run.
void Engine::OnBecameActive(Component* c) {
    if (!c->_awoken) {
        c->_awoken = true;
        c->Awake();
    }
    if (c->_enabled && !c->_onEnableCalled && c->_entity->_activeInHierarchy && !c->IsDestroyPending()) {
        c->_onEnableCalled = true;
        c->OnEnable();
        QueueStart(c);
    }
}

void Engine::OnBecameInactive(Component* c) {
    // Deactivating the entity drops the routines, whereas SetEnabled(false) leaves them running.
    StopRoutinesOf(*c);
    if (c->_onEnableCalled) {
        c->_onEnableCalled = false;
        c->OnDisable();
    }
}

void Engine::QueueStart(Component* c) {
    // A component switched on, off and on again before the next RunStarts is still queued once.
    if (c->_started || c->_startQueued) return;
    c->_startQueued = true;
    _startQueue.push_back({c, c->SlotIndex(), c->SlotGeneration()});
}

// ---- destruction -------------------------------------------------------------

void Engine::Destroy(Object* object, float delay) {
    if (!object || object->_destroyPending || object->_tearingDown) return;
    // The delay counts in scaled time. The object is not marked pending, so a later Destroy
    // without delay still takes effect, and the leftover record then resolves to nothing.
    if (delay > 0) {
        _delayedDestroys.push_back({object->SlotIndex(), object->SlotGeneration(), _time.time + delay});
        return;
    }
    object->_destroyPending = true;
    _destroyQueue.emplace_back(object->SlotIndex(), object->SlotGeneration());
}

void Engine::RunEndOfFrame() {
    // Delayed entries go first, so those now due join the queue drained below in the same call.
    // After an erase the index stays put, as the next entry has moved into its place.
    for (size_t i = 0; i < _delayedDestroys.size();) {
        if (_delayedDestroys[i].due <= _time.time) {
            if (Object* o = ObjectTable::Resolve(_delayedDestroys[i].slot, _delayedDestroys[i].generation)) Destroy(o);
            _delayedDestroys.erase(_delayedDestroys.begin() + long(i));
        } else {
            ++i;
        }
    }
    // Teardown may destroy more objects (OnDestroy hooks); they go in the same pass.
    for (size_t i = 0; i < _destroyQueue.size(); ++i)
        if (Object* o = ObjectTable::Resolve(_destroyQueue[i].first, _destroyQueue[i].second)) DestroyImmediate(o);
    _destroyQueue.clear();
}

// On each entity all OnDisable calls come before the first OnDestroy, and a parent is finished
// before its children. `wasActive` narrows on the way down through _activeSelf, and OnDestroy goes
// only to components that have awoken.
void Engine::CallDisableAndDestroy(Entity* e, bool wasActive) {
    for (size_t i = 0; i < e->_components.size(); ++i) {
        Component* c = e->_components[i].get();
        StopRoutinesOf(*c);
        if (wasActive && c->_onEnableCalled) {
            c->_onEnableCalled = false;
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < e->_components.size(); ++i) {
        Component* c = e->_components[i].get();
        if (c->_awoken) c->OnDestroy();
    }
    for (size_t i = 0; i < e->_children.size(); ++i)
        CallDisableAndDestroy(e->_children[i], wasActive && e->_children[i]->_activeSelf);
}

void Engine::DetachRoot(Entity* entity) { std::erase(_roots, entity); }

void Engine::MarkTearingDown(Entity* e) {
    e->_tearingDown = true;
    for (const auto& c : e->_components) c->_tearingDown = true;
    for (Entity* child : e->_children) MarkTearingDown(child);
}

void Engine::TearDown(Entity* e) {
    // Prototypes are deleted without running any hooks.
    if (e->_prototype) {
        delete e;
        return;
    }
    // Mark the subtree first so hooks see it as going away and cannot destroy it again.
    MarkTearingDown(e);
    // Hooks run before the entity is unlinked, so they can still reach its parent and siblings.
    CallDisableAndDestroy(e, e->_activeInHierarchy);
    if (e->_parent)
        std::erase(e->_parent->_children, e);
    else
        DetachRoot(e);
    OnHierarchyChanged();
    delete e;
}

void Engine::DestroyImmediate(Object* object) {
    if (!object || object->_tearingDown) return;
    if (auto* e = dynamic_cast<Entity*>(object)) {
        TearDown(e);
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    if (!c) {
        delete object;
        return;
    }
    Entity* owner = c->_entity;
    // The entity keeps a direct pointer to its Transform, which must stay valid as long as the
    // entity does.
    if (c == owner->_transform) {
        Log::Error("Destroying a Transform is not allowed; destroy the entity instead");
        return;
    }
    c->_tearingDown = true;
    StopRoutinesOf(*c);
    if (!owner->_prototype) {
        if (c->_onEnableCalled) {
            c->_onEnableCalled = false;
            c->OnDisable();
        }
        if (c->_awoken) c->OnDestroy();
    }
    // Searched only now because the hooks above may have changed the list. Erasing the entry frees
    // the component, so `c` must not be used afterwards.
    auto it =
        std::find_if(owner->_components.begin(), owner->_components.end(), [c](const auto& p) { return p.get() == c; });
    if (it != owner->_components.end()) owner->_components.erase(it);
    OnHierarchyChanged();
}

void Engine::DontDestroyOnLoad(Entity* entity) {
    if (!entity) return;
    // The mark goes on the root, the only level UnloadScene looks at, so passing a child keeps its
    // whole tree.
    Entity* root = entity->Root();
    root->_survivesSceneChange = true;
}

void Engine::UnloadScene() {
    // Collected first because DestroyImmediate removes entries from _roots, which would break the
    // loop over it.
    std::vector<Entity*> doomed;
    for (Entity* r : _roots)
        if (!r->_survivesSceneChange) doomed.push_back(r);
    for (Entity* r : doomed) DestroyImmediate(r);
}

// ---- routines ----------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine.IsValid()) return {};
    if (!owner._entity->_activeInHierarchy || owner._entity->_prototype) {
        Log::Warning("Routine couldn't be started because the entity '" + owner.name() + "' is inactive");
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++_nextRoutineId;
    entry->owner = {&owner, owner.SlotIndex(), owner.SlotGeneration()};
    entry->coroutine = routine.Release();
    RoutineHandle handle{entry->id};
    // The entry is stored before its body runs, so the body can be stopped from inside, and this
    // pointer holds even if the body starts more routines.
    RoutineEntry* raw = entry.get();
    _routines.push_back(std::move(entry));
    // Run the body up to its first wait, as engines do.
    if (!Resume(*raw)) {
        raw->stopped = true;
    }
    return handle;
}

// Runs the body to its next wait and returns true if it is suspended there; false means it
// finished, failed or was stopped meanwhile. A failure is logged and does not reach the caller.
bool Engine::Resume(RoutineEntry& entry) {
    entry.running = true;
    Routine::Handle h = entry.coroutine;
    h.resume();
    entry.running = false;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            Log::Error(std::string("Routine failed: ") + ex.what());
        } catch (...) {
            Log::Error("Routine failed with an unknown exception");
        }
        return false;
    }
    if (h.done() || entry.stopped) return false;
    const RoutineWait& w = h.promise().wait;
    entry.waitFrame = _time.frameCount;
    // The deadline is absolute: a wait of 0.5 s begun at time 2.0 is due at 2.5. Scaled waits
    // stand still while the time scale is 0; real ones go on.
    if (w.kind == RoutineWait::Kind::ScaledSeconds) entry.resumeAt = _time.time + w.seconds;
    if (w.kind == RoutineWait::Kind::RealSeconds) entry.resumeAt = _time.unscaledTime + w.seconds;
    return true;
}

void Engine::RunRoutines() {
    // Routines started by a body during this pass lie beyond `count` and are not visited until the
    // next frame.
    size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *_routines[i];
        if (e.stopped) continue;
        // Deactivation stops an owner's routines; this also holds for any path that missed it.
        if (Component* owner = e.owner.Get(); !owner || !owner->_entity->_activeInHierarchy) {
            e.stopped = true;
            continue;
        }
        // A wait lasts at least until the next frame: a routine started in Update of frame 10 is
        // passed over here and can first resume in frame 11.
        if (_time.frameCount <= e.waitFrame) continue;
        const RoutineWait& w = e.coroutine.promise().wait;
        bool due = false;
        switch (w.kind) {
            case RoutineWait::Kind::NextFrame:
                due = true;
                break;
            case RoutineWait::Kind::ScaledSeconds:
                due = _time.time + 1e-9 >= e.resumeAt;
                break;
            case RoutineWait::Kind::RealSeconds:
                due = _time.unscaledTime + 1e-9 >= e.resumeAt;
                break;
            case RoutineWait::Kind::Until:
                // An empty condition counts as met.
                due = !w.condition || w.condition();
                break;
        }
        if (due && !Resume(*_routines[i])) _routines[i]->stopped = true;
    }
    // Entries are removed only after the loop, so its indices stay valid. One that is still
    // executing is kept for a later sweep, since destroying a running coroutine is undefined
    // behaviour.
    std::erase_if(_routines, [](const std::unique_ptr<RoutineEntry>& r) {
        if (!r->stopped || r->running) return false;
        r->coroutine.destroy();
        return true;
    });
}

// Only marks the entry, as the call may come from the routine itself or from inside RunRoutines.
// An unknown or finished handle does nothing.
void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& r : _routines)
        if (r->id == handle.id) r->stopped = true;
}

void Engine::StopRoutinesOf(const Component& owner) {
    for (auto& r : _routines)
        if (r->owner.component == &owner && r->owner.slot == owner.SlotIndex()) r->stopped = true;
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
    // A routine whose owner is gone counts as not running even before the sweep removes it.
    for (const auto& r : _routines)
        if (r->id == handle.id) return !r->stopped && r->owner.Get();
    return false;
}

// ---- application -------------------------------------------------------------

namespace {
template <class F>
void ForEachComponent(Entity* e, bool activeOnly, F&& f) {
    // An inactive entity cuts off its whole subtree. The index loops below re-read the sizes, so
    // the callback may add components or children.
    if (activeOnly && !e->activeInHierarchy()) return;
    for (size_t i = 0; i < e->components().size(); ++i) f(e->components()[i].get());
    for (size_t i = 0; i < e->children().size(); ++i) ForEachComponent(e->children()[i], activeOnly, f);
}
}  // namespace

void Engine::Quit() {
    if (_quitting) return;
    // The quit hooks, which reach inactive entities too, and onQuit run while the world is still
    // whole. They work on a copy of the roots because a hook may create or destroy some.
    std::vector<Entity*> roots = _roots;
    for (Entity* r : roots) ForEachComponent(r, false, [](Component* c) { c->OnApplicationQuit(); });
    onQuit.Invoke();
    _quitting = true;
    RunSystems([](EngineSystem& s) { s.OnShutdown(); });
    while (!_roots.empty()) DestroyImmediate(_roots.back());
    RunShutdownResets();
}

void Engine::AddShutdownReset(void (*reset)()) {
    std::vector<void (*)()>& resets = ShutdownResets();
    // Registering the same function again has no effect, so it runs once per shutdown pass.
    if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

void Engine::SetApplicationPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    Log::Info(paused ? "application paused" : "application resumed");
    std::vector<Entity*> roots = _roots;
    // Only the entity's activity is checked, so disabled components on active entities are told as
    // well.
    for (Entity* r : roots) ForEachComponent(r, true, [paused](Component* c) { c->OnApplicationPause(paused); });
    onPause.Invoke(paused);
}

void Destroy(Object* object, float delay) { Engine::Get().Destroy(object, delay); }
void DestroyImmediate(Object* object) { Engine::Get().DestroyImmediate(object); }
void DontDestroyOnLoad(Entity* entity) { Engine::Get().DontDestroyOnLoad(entity); }

}  // namespace wisp
