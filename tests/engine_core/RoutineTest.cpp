// Routines and delayed callbacks on the virtual clock.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {

struct Owner : Component {};

// The parameters are copied into the coroutine frame, so the wait outlives the caller's temporary.
// The counter is held by pointer and must outlive the routine.
Routine After(WaitSeconds wait, int* fired) {
    co_await wait;
    ++*fired;
}
Routine AfterReal(double seconds, int* fired) {
    co_await WaitRealSeconds{seconds};
    ++*fired;
}

// Members are built in declaration order: the engine has to exist before the entity is created,
// and the entity before its component.
class RoutineTest : public testing::Test {
protected:
    Engine engine;
    Entity* entity = Entity::Create("owner");
    Owner* owner = entity->AddComponent<Owner>();
};

} // namespace

TEST_F(RoutineTest, ZeroDelayRunsOnAFollowingFrame) {
    int fired = 0;
    owner->StartRoutine(After(WaitSeconds{0}, &fired));
    EXPECT_EQ(fired, 0);
    engine.Step();
    EXPECT_EQ(fired, 1);
}

TEST_F(RoutineTest, BodyRunsUpToFirstWaitWhenStarted) {
    int steps = 0;
    // State comes in through the parameter, which the coroutine frame copies. A capture would stay
    // in the lambda object and dangle if that went away before the routine resumed.
    auto body = [](int* s) -> Routine {
        ++*s;
        co_await NextFrame{};
        ++*s;
    };
    owner->StartRoutine(body(&steps));
    EXPECT_EQ(steps, 1);
    engine.Step();
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
    int scaled = 0, real = 0;
    Time::SetTimeScale(0);
    owner->StartRoutine(After(WaitSeconds{1}, &scaled));
    owner->StartRoutine(AfterReal(1, &real));
    // 0.95 s is short of the 1 s real wait; the next 0.1 s brings it to 1.05 s and past it.
    engine.Advance(0.95);
    EXPECT_EQ(real, 0);
    engine.Advance(0.1);
    EXPECT_EQ(real, 1);
    engine.Advance(5);
    EXPECT_EQ(scaled, 0);
    // About 6 s have gone by at scale 0 without counting towards the scaled wait. From here 1.05 s
    // at scale 1 is enough to end it.
    Time::SetTimeScale(1);
    engine.Advance(1.05);
    EXPECT_EQ(scaled, 1);
}

TEST_F(RoutineTest, DroppedWhenOwnerDestroyedOrDeactivated) {
    int destroyedFired = 0, deactivatedFired = 0;
    owner->StartRoutine(After(WaitSeconds{0.5}, &destroyedFired));
    Entity* other = Entity::Create("other");
    Owner* otherOwner = other->AddComponent<Owner>();
    otherOwner->StartRoutine(After(WaitSeconds{0.5}, &deactivatedFired));
    engine.Advance(0.1);
    DestroyImmediate(entity);
    other->SetActive(false);
    engine.Advance(1);
    // Switching the entity back on shows that its routine was dropped, not paused: a further
    // second passes and the counter stays at 0.
    other->SetActive(true);
    engine.Advance(1);
    EXPECT_EQ(destroyedFired, 0);
    EXPECT_EQ(deactivatedFired, 0);
}

TEST_F(RoutineTest, DroppedWhenAnAncestorIsDeactivatedWhileHooksRearrangeItsChildren) {
    // The first child leaves for the trash as it is switched off, taking its place in the list.
    struct LeaveOnDisable : Component {
        Entity* trash = nullptr;
        // When leaver moves out, holder slides from index 1 to 0 in track's children. A walk that
        // simply went on to index 1 would miss it and leave its routine running.
        void OnDisable() override { entity().SetParent(trash); }
    };
    Entity* trash = Entity::Create("trash");
    Entity* map = Entity::Create("map");
    Entity* track = Entity::Create("track", map);
    Entity::Create("leaver", track)->AddComponent<LeaveOnDisable>()->trash = trash;
    Entity* holder = Entity::Create("holder", track);
    int fired = 0;
    holder->AddComponent<Owner>()->StartRoutine(After(WaitSeconds{0.5}, &fired));
    engine.Advance(0.1);
    map->SetActive(false);
    EXPECT_FALSE(holder->activeInHierarchy());
    // Its new parent is active, so leaver counts as active again although map is off.
    EXPECT_TRUE(trash->children().front()->activeInHierarchy());
    engine.Advance(1);
    map->SetActive(true);
    engine.Advance(1);
    EXPECT_EQ(fired, 0);
}

TEST_F(RoutineTest, StopThroughHandleAndStopOfEndedIsHarmless) {
    int fired = 0;
    RoutineHandle h = owner->StartRoutine(After(WaitSeconds{0.2}, &fired));
    EXPECT_TRUE(engine.IsRoutineRunning(h));
    owner->StopRoutine(h);
    engine.Advance(0.5);
    EXPECT_EQ(fired, 0);
    RoutineHandle done = owner->StartRoutine(After(WaitSeconds{0}, &fired));
    engine.Step();
    EXPECT_FALSE(engine.IsRoutineRunning(done));
    owner->StopRoutine(done);
    EXPECT_EQ(fired, 1);
}

TEST_F(RoutineTest, DueRoutinesResumeInStartOrder) {
    std::vector<int> order;
    auto tagged = [](std::vector<int>* o, int id, double wait) -> Routine {
        co_await WaitSeconds{wait};
        o->push_back(id);
    };
    owner->StartRoutine(tagged(&order, 1, 0.1));
    owner->StartRoutine(tagged(&order, 2, 0.05));
    owner->StartRoutine(tagged(&order, 3, 0.1));
    // One step makes all three due together. Routine 2 has the shortest wait, 0.05, yet resumes
    // second, because start order decides and not due time.
    engine.Step(0.2);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
    bool flag = false;
    int fired = 0;
    auto body = [](bool* f, int* n) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        ++*n;
    };
    owner->StartRoutine(body(&flag, &fired));
    engine.RunFrames(5);
    EXPECT_EQ(fired, 0);
    flag = true;
    engine.Step();
    EXPECT_EQ(fired, 1);
}

TEST(TimeTest, DeltaIsCappedAndScaled) {
    Engine engine;
    Time::SetTimeScale(0.5f);
    // The 1 s step is capped to 1/3 s, then halved by the scale to 1/6 s.
    engine.Step(1.0);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 6.0f);
    Time::SetTimeScale(-2);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}
