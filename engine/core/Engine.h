#pragma once
// The engine instance: owns the scene, the systems, time and the frame loop.
//
// One frame runs, in order: fixed steps (FixedUpdate, then each system's FixedStep),
// input sampling, Start of new components then Update, routines, tweens, LateUpdate,
// render, and last the teardown of objects destroyed during the frame.
#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SystemOrder.h"
#include "engine/core/Time.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace wisp {

class Component;
class Entity;
class Object;

class Engine {
public:
    // Headless engines run on a virtual clock unless given another one.
    explicit Engine(std::unique_ptr<Clock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* Current();

    // Frames.
    void RunFrame();
    // Advances the virtual clock by `seconds` and runs one frame.
    void Step(double seconds = 1.0 / 60.0);
    // Runs frames of `frameSeconds` until `seconds` of real time have passed.
    void Advance(double seconds, double frameSeconds = 1.0 / 60.0);
    void RunFrames(int count, double frameSeconds = 1.0 / 60.0);
    TimeState& time() { return _time; }
    const TimeState& time() const { return _time; }
    Clock& clock() { return *_clock; }
    VirtualClock* virtualClock();

    // Scene.
    const std::vector<Entity*>& roots() const { return _roots; }
    // Rises whenever an entity or component joins or leaves the scene, an entity changes
    // parents or becomes active or inactive: lists of what a subtree holds stay valid while it
    // stays the same.
    uint64_t structureVersion() const { return _structureVersion; }
    // Destroying an object that is already marked for destruction, or whose teardown hooks are
    // running (an OnDestroy destroying its own entity), does nothing.
    void Destroy(Object* object, float delay = 0);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Entity* entity);
    // Tears down every root that does not survive scene changes.
    void UnloadScene();
    // Every component of type T on active entities, in scene order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

    // Systems (a service locator for the engine's subsystems). Each phase calls them in the
    // order of SystemOrder.h; one added during a phase joins from the next phase on.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        _systems.push_back({std::type_index(typeid(T)), kSystemOrder<T>, std::move(system)});
        _systemOrderDirty = true;
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : _systems)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        return nullptr;
    }

    // Routines.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Application lifecycle.
    // Sends OnApplicationQuit to every live component, raises onQuit, then tears the scene down.
    void Quit();
    bool isQuitting() const { return _quitting; }
    // Asks the program's main loop to quit after this frame.
    void RequestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return _paused; }
    Event<> onQuit;
    Event<bool> onPause;
    // Class-wide state of game or kit code that belongs to one engine's scene (a registry of
    // scene singletons) registers its reset once; every engine runs the resets when it quits
    // or is destroyed, after its scene is torn down.
    static void AddShutdownReset(void (*reset)());

    // Hooks for entities and components (not for game code).
    void OnEntityCreated(Entity* entity);
    void OnHierarchyChanged() {
        _updateListDirty = true;
        ++_structureVersion;
    }
    // The update lists hold inactive components too (skipped when called), so a change of
    // activation leaves them as they are.
    void OnActivationChanged() { ++_structureVersion; }
    // Counts entities moved to another parent, so caches of who lies below whom know when to
    // start again.
    void OnReparented() { ++_reparentings; }
    uint64_t reparentings() const { return _reparentings; }
    void OnComponentAttached(Component* component);
    void OnBecameActive(Component* component);
    void OnBecameInactive(Component* component);
    void QueueStart(Component* component);

private:
    struct Handle {
        Component* component;
        uint32_t slot;
        uint32_t generation;
        Component* Get() const { return ObjectTable::Resolve(slot, generation) ? component : nullptr; }
    };
    struct RoutineEntry;
    struct DelayedDestroy {
        uint32_t slot, generation;
        double due;
    };
    struct SystemEntry {
        std::type_index type;
        int order;
        std::unique_ptr<EngineSystem> system;
    };

    // Calls `phase` on every system in their fixed order.
    template <class Phase>
    void RunSystems(Phase&& phase);
    void RebuildUpdateList();
    void CollectUpdateList(Entity* entity);
    void RunFixedSteps();
    void CallPhase(std::vector<Handle>& list, void (Component::*hook)());
    void RunStarts();
    void RunRoutines();
    void RunEndOfFrame();
    void MarkTearingDown(Entity* entity);
    void TearDown(Entity* entity);
    void CallDisableAndDestroy(Entity* entity, bool wasActive);
    void DetachRoot(Entity* entity);
    bool Resume(RoutineEntry& entry);
    template <class T>
    static void Collect(Entity* e, std::vector<T*>& out, bool includeInactive);

    std::unique_ptr<Clock> _clock;
    Engine* _previous = nullptr;
    TimeState _time;
    double _startClock = 0;
    double _lastClock = 0;

    std::vector<Entity*> _roots;
    // Per-frame hooks, each list in scene order, holding only the types that override the hook.
    std::vector<Handle> _fixedUpdateList;
    std::vector<Handle> _updateList;
    std::vector<Handle> _lateUpdateList;
    bool _updateListDirty = true;
    uint64_t _structureVersion = 1;
    uint64_t _reparentings = 0;
    std::vector<Handle> _startQueue;
    std::vector<Handle> _startBatch;
    std::vector<std::pair<uint32_t, uint32_t>> _destroyQueue;
    std::vector<DelayedDestroy> _delayedDestroys;
    std::vector<std::unique_ptr<RoutineEntry>> _routines;
    uint64_t _nextRoutineId = 0;
    std::vector<SystemEntry> _systems;        // in the order added
    std::vector<EngineSystem*> _systemOrder;  // in the order they run
    bool _systemOrderDirty = false;
    bool _quitting = false;
    bool _quitRequested = false;
    bool _paused = false;
};

// Shorthands on the running engine.
void Destroy(Object* object, float delay = 0);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(Entity* entity);

}  // namespace wisp

#include "engine/core/Component.h"
#include "engine/core/Entity.h"

namespace wisp {
template <class T>
void Engine::Collect(Entity* e, std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !e->activeInHierarchy()) return;
    for (T* t : e->GetComponents<T>()) out.push_back(t);
    for (Entity* c : e->children()) Collect(c, out, includeInactive);
}
template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Entity* r : _roots) Collect(r, out, includeInactive);
    return out;
}
template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (Entity* r : _roots)
        if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
}  // namespace wisp
