// Lifecycle hooks, frame phases, deferred and immediate destruction.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/HeadlessHaptics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace wisp;

namespace {

// Shared by all recorders and systems of a test, so the order of calls across objects can be
// compared as one list.
std::vector<std::string> g_trace;

// Writes each hook it receives to the trace under its id, which turns the order of lifecycle calls
// into plain data. onUpdate lets a test act from inside an update.
class Recorder : public Component {
public:
    std::string id = "r";
    void Awake() override { g_trace.push_back(id + ".Awake"); }
    void OnEnable() override { g_trace.push_back(id + ".OnEnable"); }
    void Start() override { g_trace.push_back(id + ".Start"); }
    void FixedUpdate() override { g_trace.push_back(id + ".FixedUpdate"); }
    void Update() override {
        // Recorded before the hook runs, so whatever the hook causes appears after this entry.
        g_trace.push_back(id + ".Update");
        // A copy, so a hook may replace itself while it runs.
        if (auto hook = onUpdate) hook();
    }
    void LateUpdate() override { g_trace.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_trace.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(id + ".OnDestroy"); }
    std::function<void()> onUpdate;
};

// Marks the engine's own phases in the same trace, which shows where they fall between the
// component hooks.
class PhaseSystem : public EngineSystem {
public:
    void FixedStep(float) override { g_trace.push_back("FixedStep"); }
    void SampleInput() override { g_trace.push_back("SampleInput"); }
    void AdvanceTweens() override { g_trace.push_back("Tweens"); }
    void Render() override { g_trace.push_back("Render"); }
    void EndFrame() override { g_trace.push_back("EndFrame"); }
};

// Waits before its first entry, so starting the routine leaves no trace; after that it writes one
// entry each time it is resumed.
Routine Logger() {
    while (true) {
        co_await NextFrame{};
        g_trace.push_back("Routine");
    }
}

// Each test gets a new engine, but the trace is global, so it is emptied before the test body
// starts.
class LifecycleTest : public testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }
    Engine engine;
};

// Attaches a recorder with its id already in place; the entity takes ownership and the returned
// pointer only borrows.
Recorder* AddRecorder(Entity* e, const std::string& id) {
    // The id must be set before attaching: Awake runs inside AddComponent.
    auto r = std::make_unique<Recorder>();
    r->id = id;
    return static_cast<Recorder*>(e->AddComponent(std::move(r)));
}

} // namespace

TEST_F(LifecycleTest, FrameRunsPhasesInOrder) {
    engine.AddSystem(std::make_unique<PhaseSystem>());
    Entity* e = Entity::Create("e");
    AddRecorder(e, "a");
    e->GetComponent<Recorder>()->StartRoutine(Logger());
    // Gets Start out of the way. At about 0.0167 s the frame is shorter than a fixed step, and the
    // time is carried over.
    engine.Step(1.0 / 60.0);
    g_trace.clear();
    // 1/60 s + 0.01 s hold one fixed step of 0.02 s.
    engine.Step(0.01);
    // Physics comes first, then input, updates, routines and tweens; late updates see the results
    // of all these before rendering.
    std::vector<std::string> expected = {"a.FixedUpdate", "FixedStep", "SampleInput", "a.Update", "Routine",
                                         "Tweens",        "a.LateUpdate", "Render", "EndFrame"};
    EXPECT_EQ(g_trace, expected);
}

TEST_F(LifecycleTest, SystemsRunInTheirFixedOrderWhateverWasUsedFirst) {
    // A service used before the input system still polls after this frame's input is sampled.
    struct WatchingHaptics : HeadlessHaptics {
        std::vector<bool> spaceDownAtPoll;
        void Poll() override { spaceDownAtPoll.push_back(Input::GetKeyDown(Key::Space)); }
    };
    // Installed before anything touches the input system, which is the order of first use that
    // must not matter.
    auto* haptics = static_cast<WatchingHaptics*>(&Haptics::Install(std::make_unique<WatchingHaptics>()));
    // The key counts as down only once the frame has sampled input, so a poll that ran too early
    // would record false.
    InputSystem::InjectKeyDown(Key::Space);
    engine.Step();
    // Comparing the whole list also checks that there was a single poll in the frame.
    EXPECT_EQ(haptics->spaceDownAtPoll, std::vector<bool>{true});
}

TEST_F(LifecycleTest, AwakeEnableStartThenUpdatesInSceneOrder) {
    Entity* root = Entity::Create("root");
    Entity* child = Entity::Create("child", root);
    Entity* second = Entity::Create("second");
    // Attached in an order unlike that of the scene, so the two orders can be told apart below.
    AddRecorder(second, "s");
    AddRecorder(child, "c");
    AddRecorder(root, "r1");
    AddRecorder(root, "r2");
    // Awake and OnEnable run as a pair inside AddComponent, so one component is fully enabled
    // before the next is attached.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"s.Awake", "s.OnEnable", "c.Awake", "c.OnEnable", "r1.Awake",
                                                 "r1.OnEnable", "r2.Awake", "r2.OnEnable"}));
    g_trace.clear();
    // A millisecond is shorter than a fixed step, which keeps FixedUpdate out of the trace.
    engine.Step(0.001);
    // Start in the order components became live; Update in scene order (roots, depth-first).
    EXPECT_EQ(g_trace, (std::vector<std::string>{"s.Start", "c.Start", "r1.Start", "r2.Start", "r1.Update",
                                                 "r2.Update", "c.Update", "s.Update", "r1.LateUpdate", "r2.LateUpdate",
                                                 "c.LateUpdate", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    Entity* e = Entity::Create("e");
    Recorder* spawner = AddRecorder(e, "spawner");
    spawner->onUpdate = [&] {
        // Clears itself first, so the next frame does not spawn a second one.
        spawner->onUpdate = nullptr;
        AddRecorder(Entity::Create("late"), "late");
    };
    engine.Step(0.001);
    // Awake runs at once, in the middle of the update, while Start and Update wait for the next
    // frame.
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "late.Awake"), g_trace.end());
    EXPECT_EQ(std::find(g_trace.begin(), g_trace.end(), "late.Start"), g_trace.end());
    EXPECT_EQ(std::find(g_trace.begin(), g_trace.end(), "late.Update"), g_trace.end());
    g_trace.clear();
    engine.Step(0.001);
    auto start = std::find(g_trace.begin(), g_trace.end(), "late.Start");
    ASSERT_NE(start, g_trace.end());
    // The search begins at the Start entry, so it also proves that Update came after it.
    EXPECT_NE(std::find(start, g_trace.end(), "late.Update"), g_trace.end());
}

TEST_F(LifecycleTest, ComponentCreatedInAPhysicsStepStartsBeforeThisFramesUpdates) {
    Entity* e = Entity::Create("e");
    Recorder* spawner = AddRecorder(e, "spawner");
    engine.Step(0.001); // spawner starts
    // Creates one recorder from inside a physics step; the flag keeps later fixed steps from
    // adding more.
    struct Spawner : Component {
        void FixedUpdate() override {
            if (spawned) return;
            spawned = true;
            auto r = std::make_unique<Recorder>();
            r->id = "late";
            Entity::Create("late")->AddComponent(std::move(r));
        }
        bool spawned = false;
    };
    e->AddComponent<Spawner>();
    // Both short frames together bring 0.002 s, still no fixed step, so nothing is spawned yet.
    engine.Step(0.001); // the spawner itself starts
    g_trace.clear();
    engine.Step(0.02); // one fixed step
    // Start of the new component falls between physics and the first Update, so it takes part in
    // this very frame, unlike one created during Update.
    std::vector<std::string> expected = {"spawner.FixedUpdate", "late.Awake", "late.OnEnable", "late.Start",
                                         "spawner.Update", "late.Update", "spawner.LateUpdate", "late.LateUpdate"};
    EXPECT_EQ(g_trace, expected);
    (void)spawner;
}

TEST_F(LifecycleTest, InactiveEntityWakesOnFirstActivation) {
    Entity* e = Entity::Create("e");
    e->SetActive(false);
    AddRecorder(e, "x");
    // Attaching to an inactive entity runs no hook at all, and neither does the frame below.
    EXPECT_TRUE(g_trace.empty());
    engine.Step(0.001);
    EXPECT_TRUE(g_trace.empty());
    // The first activation delivers the postponed Awake and then OnEnable, right inside the call.
    e->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    e->SetActive(false);
    EXPECT_EQ(g_trace.back(), "x.OnDisable");
}

// Activation changes do not rebuild the per-frame lists: a component switched off and on again,
// even by an earlier component's Update, is called in its place in scene order.
TEST_F(LifecycleTest, ReactivatedComponentsUpdateInSceneOrder) {
    Entity* a = Entity::Create("a");
    Recorder* first = AddRecorder(a, "a");
    Entity* b = Entity::Create("b");
    AddRecorder(b, "b");
    engine.Step(0.001);
    // b has had its Start in the frame before, so only OnEnable and Update are due when it
    // returns.
    b->SetActive(false);
    g_trace.clear();
    engine.Step(0.001);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "b.Update"), 0);
    // a comes before b in scene order, so b is switched on before its turn and must still be
    // updated in the same frame.
    first->onUpdate = [b] { b->SetActive(true); };
    g_trace.clear();
    engine.Step(0.001);
    const std::vector<std::string> updates = {"a.Update", "b.OnEnable", "b.Update"};
    std::vector<std::string> seen;
    // Keeps only the entries whose order matters here and drops the late updates.
    for (const std::string& t : g_trace)
        if (t == "a.Update" || t == "b.Update" || t == "b.OnEnable") seen.push_back(t);
    EXPECT_EQ(seen, updates);
}

TEST_F(LifecycleTest, DeferredDestroyEmptiesHandlesAtEndOfFrame) {
    Entity* e = Entity::Create("doomed");
    Entity* child = Entity::Create("child", e);
    Recorder* r = AddRecorder(child, "c");
    // Handles are used because the raw pointers may not be followed once the frame is over.
    Ref<Entity> handle(e);
    Ref<Recorder> childHandle(r);
    Entity* killer = Entity::Create("killer");
    Recorder* k = AddRecorder(killer, "k");
    bool liveInSameFrame = false;
    k->onUpdate = [&] {
        k->onUpdate = [&] { liveInSameFrame = handle.IsLive(); };
        // Destroy only marks the entity: the handle still resolves on the next line and becomes
        // empty when the frame ends.
        Destroy(handle.Get());
        liveInSameFrame = handle.IsLive();
    };
    engine.Step(0.001); // starts
    EXPECT_TRUE(liveInSameFrame);
    EXPECT_FALSE(handle);
    // The recorder sits on a child, so this shows that the whole tree goes with its root.
    EXPECT_FALSE(childHandle);
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "c.OnDestroy"), g_trace.end());
}

TEST_F(LifecycleTest, DestroyImmediateEmptiesHandlesAtOnce) {
    Entity* e = Entity::Create("e");
    Recorder* r = AddRecorder(e, "r");
    Ref<Recorder> h(r);
    DestroyImmediate(e);
    // No frame is needed: the handle is empty and OnDestroy has run by the time the call returns.
    EXPECT_FALSE(h);
    EXPECT_EQ(g_trace.back(), "r.OnDestroy");
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(LifecycleTest, DestroyingEntitiesWhileUpdatingIsSafe) {
    // Handles instead of pointers, since the hooks below have to ask whether an entity still
    // exists before they use it.
    std::vector<Ref<Entity>> entities;
    for (int i = 0; i < 20; ++i) {
        Entity* e = Entity::Create("e" + std::to_string(i));
        AddRecorder(e, std::to_string(i));
        entities.emplace_back(e);
    }
    // Each recorder destroys the next entity immediately and the one after with the deferred form.
    for (int i = 0; i < 20; ++i) {
        Recorder* r = entities[size_t(i)]->GetComponent<Recorder>();
        // Takes the list by reference, so each hook sees what the others have done so far, and the
        // index by value.
        r->onUpdate = [&entities, i] {
            if (i + 1 < 20 && entities[size_t(i + 1)]) DestroyImmediate(entities[size_t(i + 1)].Get());
            if (i + 2 < 20 && entities[size_t(i + 2)]) Destroy(entities[size_t(i + 2)].Get());
        };
    }
    engine.RunFrames(3);
    int live = 0;
    for (auto& e : entities) live += e.IsLive();
    // No hook targets entity 0, so at least that one is left; its own hook removes entity 1, so
    // not all twenty are.
    EXPECT_GT(live, 0);
    EXPECT_LT(live, 20);
}

// Destroying again what is already marked or being torn down: each object is torn down once.
struct RedestroyCase {
    const char* name;
    // What the hook's OnDestroy does (the hook sits on a child of the root).
    std::function<void(Entity* root, Component* hook)> onDestroy;
    // How the test destroys things.
    std::function<void(Entity* root, Component* hook)> destroy;
    // Whether the root is expected to be gone at the end; false when only the component is
    // destroyed.
    bool rootGoes;
};

// Runs the one test body below once for each way of destroying something twice.
class Redestroy : public testing::TestWithParam<RedestroyCase> {
protected:
    Engine engine;
};

TEST_P(Redestroy, TearsDownOnce) {
    struct Hook : Component {
        // Points to a counter in the test, because the component no longer exists when the result
        // is read.
        int* count = nullptr;
        std::function<void()> onDestroy;
        void OnDestroy() override {
            ++*count;
            if (onDestroy) onDestroy();
        }
    };
    const RedestroyCase& c = GetParam();
    Entity* root = Entity::Create("root");
    Hook* hook = Entity::Create("child", root)->AddComponent<Hook>();
    int destroyed = 0;
    hook->count = &destroyed;
    // The case's callback takes both objects as arguments; they are bound here, once the hook
    // exists.
    hook->onDestroy = [&c, root, hook] { c.onDestroy(root, hook); };
    Ref<Entity> rootHandle(root);
    Ref<Component> hookHandle(hook);
    c.destroy(root, hook);
    // Long enough for the end of a frame and for the delay of 0.1 s that one case uses.
    engine.Advance(0.5);
    // One call exactly: 0 would mean the teardown was skipped, 2 that a repeated request was
    // carried out again.
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(hookHandle);
    EXPECT_EQ(bool(rootHandle), !c.rootGoes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Redestroy,
    testing::Values(RedestroyCase{"MarkedTwiceThenWithADelay", [](Entity*, Component*) {},
                                  [](Entity* root, Component*) {
                                      // The first call already dooms the root; the repeat and the
                                      // delayed one must neither postpone its end nor bring a
                                      // second.
                                      Destroy(root);
                                      Destroy(root);
                                      Destroy(root, 0.1f);
                                  },
                                  true},
                    RedestroyCase{"OnDestroyDestroysItsRootWhileTheRootGoes",
                                  [](Entity* root, Component*) {
                                      // The root is already being torn down when its child's hook
                                      // runs this, so both requests must come to nothing.
                                      DestroyImmediate(root);
                                      Destroy(root);
                                  },
                                  [](Entity* root, Component*) { DestroyImmediate(root); }, true},
                    RedestroyCase{"OnDestroyDestroysItselfAtTheEndOfTheFrame",
                                  [](Entity*, Component* hook) {
                                      // Asks again for the component and for its entity, deferred
                                      // and immediate, while both are already going down.
                                      Destroy(hook);
                                      DestroyImmediate(hook);
                                      DestroyImmediate(&hook->entity());
                                  },
                                  [](Entity* root, Component*) { Destroy(root); }, true},
                    RedestroyCase{"OnDestroyCannotMoveItsEntityOutOfTheDoomedTree",
                                  [](Entity*, Component* hook) { hook->entity().SetParent(nullptr); },
                                  [](Entity* root, Component*) { Destroy(root); }, true},
                    RedestroyCase{"ComponentDestroyedFromItsOwnOnDestroy",
                                  [](Entity*, Component* hook) { DestroyImmediate(hook); },
                                  [](Entity*, Component* hook) { DestroyImmediate(hook); }, false}),
    [](const testing::TestParamInfo<RedestroyCase>& param) { return std::string(param.param.name); });

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    Entity* e = Entity::Create("e");
    Ref<Entity> h(e);
    engine.Destroy(e, 0.5f);
    // After 0.4 s the delay of 0.5 s is still running; the next 0.2 s take it past its end.
    engine.Advance(0.4);
    EXPECT_TRUE(h);
    engine.Advance(0.2);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, QuitSendsApplicationQuitBeforeTeardown) {
    // Writes both hooks to the trace, which shows that components hear of the quit while they
    // still exist.
    struct Quitter : Component {
        void OnApplicationQuit() override { g_trace.push_back("quit"); }
        void OnDestroy() override { g_trace.push_back("destroy"); }
    };
    Entity::Create("e")->AddComponent<Quitter>();
    bool notified = false;
    engine.onQuit.Add([&] { notified = true; });
    // Notifies and tears down within this one call, so the results can be checked without another
    // frame.
    engine.Quit();
    EXPECT_TRUE(notified);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"quit", "destroy"}));
}

TEST_F(LifecycleTest, ComponentSearch) {
    struct Marker : Component {};
    Entity* root = Entity::Create("root");
    Entity* a = Entity::Create("a", root);
    Entity* b = Entity::Create("b", a);
    Entity* c = Entity::Create("c", root);
    Marker* mb = b->AddComponent<Marker>();
    Marker* mc = c->AddComponent<Marker>();
    // The branch of a is searched to its end before c is looked at, so the deeper marker wins over
    // the nearer one.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), mb); // depth-first, child order
    // The search upwards begins with the entity itself, not with its parent.
    EXPECT_EQ(b->GetComponentInParent<Marker>(), mb);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{mb, mc}));
    // b stays switched on itself, but below an inactive parent it is passed over unless the caller
    // asks for inactive ones too.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), mc);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), mb);
    // Find takes child names joined by slashes, starting below the entity it is called on.
    EXPECT_EQ(root->Find("a/b"), b);
}

TEST_F(LifecycleTest, ReparentKeepsWorldPlacementByDefault) {
    Entity* p = Entity::Create("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 90, 0});
    Entity* e = Entity::Create("e");
    e->transform().SetPosition({1, 2, 3});
    // With no second argument the world position stays and the local one is worked out anew, here
    // under a parent that is both moved and turned.
    e->SetParent(p);
    Vec3 w = e->transform().position();
    EXPECT_NEAR(w.x, 1, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    EXPECT_NEAR(w.z, 3, 1e-4);
    Entity* f = Entity::Create("f");
    f->transform().SetLocalPosition({0, 0, 1});
    // With false the local position (0, 0, 1) stays, so the entity jumps to one unit in front of
    // the parent, at x = 10 + 1.
    f->SetParent(p, false);
    w = f->transform().position();
    EXPECT_NEAR(w.x, 11, 1e-4); // forward of a parent yawed +90 is +x
    EXPECT_NEAR(w.z, 0, 1e-4);
}
