/*
 * Drives property tweens through an engine whose clock moves only when a test calls Step or
 * Advance, then compares transforms, values and callback counts with figures worked out from the
 * easing curve. A test starts tweens with the static Tween functions, chains options onto the
 * returned handle, lets simulated time pass and reads the target back. Step() moves one frame of
 * 1/60 s, Step(dt) one frame of the given length, and Advance covers a longer span. Tweens are
 * found again by the address of their target, which is how Kill and IsTweening select them. The
 * later tests cover lifetime: targets and callback owners that die first, and callbacks that start
 * or kill tweens.
 */
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {

constexpr float kEps = 1e-4f;

// Checks the axes separately, so eps bounds the error per axis and not the distance between the
// points. EXPECT rather than ASSERT lets a failure report all the axes that are off.
void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Member order matters, since members are built in declaration order: the engine comes before the
// entities, rig before the cam that takes it as parent, and cam before the reference to its
// transform.
class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    Entity* rig = Entity::Create("rig");
    Entity* cam = Entity::Create("camera", rig);
    Transform& camera = cam->transform();
};

TEST_F(TweenTest, KillWithoutCompletingLeavesTheCameraWhereItWas) {
    bool completed = false;
    Tween::LocalMove(camera, {0, 1, -1.28f}, 0.5f).OnComplete([&] { completed = true; });
    // 0.2 s of 0.5 s is 40 % of the way; OutQuad gives 0.4 * (2 - 0.4) = 0.64, so y is well inside
    // the two bounds below.
    engine.Advance(0.2);
    const Vec3 halfway = camera.localPosition();
    ASSERT_GT(halfway.y, 0.1f);
    ASSERT_LT(halfway.y, 0.95f);

    // Kill returns how many tweens it ended. Without the second argument the target stays where it
    // is and OnComplete is not called.
    EXPECT_EQ(Tween::Kill(&camera), 1);
    engine.Advance(0.5);
    ExpectNear(camera.localPosition(), halfway);
    EXPECT_FALSE(completed);

    // The next tween starts from where the abandoned one stopped and ends at its own end.
    Tween::LocalMove(camera, {0, 1, -1.25f}, 0.5f);
    // One default frame is 1/60 s, which is 1/30 of this 0.5 s tween. The expected z is start +
    // (end - start) * ease(1/30), with the abandoned position as the start.
    engine.Step();
    EXPECT_NEAR(camera.localPosition().z, halfway.z + (-1.25f - halfway.z) * EaseValue(Ease::OutQuad, 1 / 30.0f), kEps);
    engine.Advance(0.55);
    ExpectNear(camera.localPosition(), {0, 1, -1.25f});
}

// Three tweens in different states are completed at once: one running, one still in its delay and
// one that loops for ever. All are counted, jump to their end value and call back; the endless
// yoyo lands on 90 and not back on 0.
TEST_F(TweenTest, KillWithCompletingJumpsToTheEndAndCallsBack) {
    int completed = 0;
    Tween::LocalMove(camera, {0, 2, 0}, 1).OnComplete([&] { ++completed; });
    Tween::Scale(camera, 3, 1).SetDelay(5).OnComplete([&] { ++completed; });  // not started yet
    Tween::LocalRotate(camera, {0, 90, 0}, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    engine.Step();

    EXPECT_EQ(Tween::Kill(&camera, true), 3);
    EXPECT_EQ(completed, 3);
    ExpectNear(camera.localPosition(), {0, 2, 0});
    ExpectNear(camera.localScale(), Vec3(3));
    EXPECT_NEAR(camera.localEulerAngles().y, 90, 0.01f);
    EXPECT_FALSE(Tween::IsTweening(&camera));
    // Runs past the move's 1 s duration to show that a completed tween does not call back a second
    // time.
    engine.Advance(1.5);
    EXPECT_EQ(completed, 3);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween::LocalMove(camera, {1, 0, 0}, 1);
    engine.Step(0.25);
    EXPECT_NEAR(camera.localPosition().x, 0.4375f, kEps);  // 0.25 * (2 - 0.25)
    // Half way: 0.5 * (2 - 0.5) = 0.75.
    engine.Step(0.25);
    EXPECT_NEAR(camera.localPosition().x, 0.75f, kEps);
}

TEST_F(TweenTest, EndlessYoyoReturnsToItsStartAndGoesOn) {
    camera.SetLocalPosition({5, 0, 0});
    Tween yoyo = Tween::LocalMove(camera, {6, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // 0.25 is exact in binary, so four steps add up to exactly 1 s and the check lands on the
    // turning point. At 1.25 s the tween is a quarter of the way back, 6 - 0.25 = 5.75.
    engine.Step(0.25);
    engine.Step(0.25);
    engine.Step(0.25);
    engine.Step(0.25);
    EXPECT_NEAR(camera.localPosition().x, 6, kEps);
    engine.Step(0.25);
    EXPECT_NEAR(camera.localPosition().x, 5.75f, kEps);
    // Three more steps reach 2 s, a full there-and-back, so x is 5 again; the next step sets out
    // on the third cycle.
    for (int i = 0; i < 3; ++i) engine.Step(0.25);
    EXPECT_NEAR(camera.localPosition().x, 5, kEps);
    engine.Step(0.25);
    EXPECT_NEAR(camera.localPosition().x, 5.25f, kEps);
    EXPECT_TRUE(yoyo.IsActive());
}

// Restart jumps back to 0 for each cycle, Yoyo reverses, and Incremental adds a cycle's distance
// to the last end. At 1.5 cycles that gives 0.5, 0.5 on the way back, and 1 + 0.5 = 1.5. An even
// number of Yoyo cycles ends at the start, an odd number at the end value.
TEST_F(TweenTest, FiniteLoopsEndWhereTheirLastCycleEnds) {
    struct Case {
        LoopType type;
        int cycles;
        float atOneAndAHalf;  // x after 1.5 cycles
        float atEnd;
    };
    const Case cases[] = {
        {LoopType::Restart, 3, 0.5f, 1},
        {LoopType::Yoyo, 2, 0.5f, 0},
        {LoopType::Yoyo, 3, 0.5f, 1},
        {LoopType::Incremental, 3, 1.5f, 3},
    };
    for (const Case& c : cases) {
        // Packs both fields into one number for the failure message, so type 1 with 3 cycles reads
        // 13. This stays readable while cycles is below 10.
        SCOPED_TRACE(int(c.type) * 10 + c.cycles);
        Entity* e = Entity::Create("looped");
        int completed = 0;
        Tween::Move(e->transform(), {1, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(c.cycles, c.type).OnComplete([&] {
            ++completed;
        });
        for (int i = 0; i < 6; ++i) engine.Step(0.25);
        EXPECT_NEAR(e->transform().position().x, c.atOneAndAHalf, kEps);
        // These steps last as long as the whole tween and come on top of the 1.5 s already run, so
        // the tween is well past its end. A completed count of 1 then shows that it stopped and
        // did not call back per cycle.
        for (int i = 0; i < 4 * c.cycles; ++i) engine.Step(0.25);
        EXPECT_NEAR(e->transform().position().x, c.atEnd, kEps);
        EXPECT_EQ(completed, 1);
        DestroyImmediate(e);
    }
}

// SetRelative makes the given vector an offset from the start, so y goes from 2 to 2 + 0.5. Half
// way in time OutQuad is at 0.75, which puts y near 2.375, between the two bounds.
TEST_F(TweenTest, RelativeMoveEndsHalfAUnitHigher) {
    rig->transform().SetPosition({1, 2, 3});
    int completed = 0;
    Tween::Move(rig->transform(), {0, 0.5f, 0}, 0.5f).SetRelative().OnComplete([&] { ++completed; });
    engine.Advance(0.25);
    EXPECT_GT(rig->transform().position().y, 2.2f);
    EXPECT_LT(rig->transform().position().y, 2.5f);
    engine.Advance(0.3);
    ExpectNear(rig->transform().position(), {1, 2.5f, 3});
    EXPECT_EQ(completed, 1);
}

// The start value is read when the delay ends and not when the tween is created. From 0.5 to 1 the
// half-way point is 0.75; a start captured at creation would give 0.5 there.
TEST_F(TweenTest, DelayedTweenWaitsAndStartsFromWhereTheTargetIsThen) {
    Tween::Move(camera, Tween::Axis::Y, 1, 0.5f).SetDelay(0.3f).SetEase(Ease::Linear);
    engine.Advance(0.2);
    EXPECT_FLOAT_EQ(camera.position().y, 0);
    camera.SetPosition({0, 0.5f, 0});  // moved by someone else while the tween waits
    // Uses up the rest of the 0.3 s delay, so the next two steps are the two halves of the 0.5 s
    // move.
    engine.Step(0.1);
    engine.Step(0.25);
    EXPECT_NEAR(camera.position().y, 0.75f, kEps);
    engine.Step(0.25);
    EXPECT_NEAR(camera.position().y, 1, kEps);
}

// The camera starts at world (11, 6, 1), its parent's position plus its own. Only world y may
// change, so x and z must still carry the parent's offset at the end.
TEST_F(TweenTest, WorldAxisTweenMovesOnlyThatAxisUnderAMovedParent) {
    rig->transform().SetPosition({10, 5, 0});
    camera.SetLocalPosition({1, 1, 1});
    Tween::Move(camera, Tween::Axis::Y, -0.85f, 0.75f);
    engine.Advance(0.8);
    ExpectNear(camera.position(), {11, -0.85f, 1});
}

TEST_F(TweenTest, ShakeMovesAroundAndEndsWhereItStarted) {
    camera.SetLocalPosition({0, 1, -1.28f});
    const Vec3 start = camera.localPosition();
    Tween::ShakePosition(camera, 0.25f, 0.5f, 50, 90, true);
    float largest = 0;
    // 14 frames of 1/60 s are about 0.233 s, just short of the 0.25 s duration, so all the samples
    // fall inside the shake.
    for (int i = 0; i < 14; ++i) {
        engine.Step();
        largest = std::max(largest, glm::length(camera.localPosition() - start));
    }
    EXPECT_GT(largest, 0.05f);
    // The strength of 0.5 holds per axis, so the furthest possible offset is the corner of a cube:
    // 0.5 * sqrt(3), about 0.866.
    EXPECT_LE(largest, 0.5f * std::sqrt(3.0f) + kEps);
    engine.Advance(0.1);
    // The tolerance is far tighter than kEps because the shake has to put the start position back,
    // not merely fade out close to it.
    ExpectNear(camera.localPosition(), start, 1e-6f);

    // Completing a shake early also puts it back.
    Tween::ShakePosition(camera, 1, 0.5f, 50, 90, false);
    engine.Advance(0.3);
    Tween::Kill(&camera, true);
    ExpectNear(camera.localPosition(), start, 1e-6f);
}

// The 0.15 s punch spans nine default frames. The peak must come near 1 + 0.25 without passing it,
// and the tenth step makes sure the end is reached despite rounding in the frame times. Sampling x
// is enough, as the punch is equal on the three axes.
TEST_F(TweenTest, PunchScaleSwingsOutAndComesBack) {
    Tween::PunchScale(camera, Vec3(0.25f), 0.15f, 1, 1).SetEase(Ease::Linear);
    float largest = 1;
    for (int i = 0; i < 9; ++i) {
        engine.Step();
        largest = std::max(largest, camera.localScale().x);
    }
    EXPECT_GT(largest, 1.15f);
    EXPECT_LE(largest, 1.25f + kEps);
    engine.Step();
    ExpectNear(camera.localScale(), Vec3(1));
}

TEST_F(TweenTest, AtTimeScaleZeroScaledTweensStandStillAndRealTimeOnesRun) {
    Entity* other = Entity::Create("other");
    Tween::Move(camera, {1, 0, 0}, 0.5f);
    Tween::Move(other->transform(), {1, 0, 0}, 0.5f).SetRealTime();
    Time::SetTimeScale(0);
    engine.Advance(0.6);
    ExpectNear(camera.position(), Vec3(0));
    ExpectNear(other->transform().position(), {1, 0, 0});
    // The scaled tween made no progress while time stood still, so it now needs its full 0.5 s,
    // which the next 0.6 s cover.
    Time::SetTimeScale(1);
    engine.Advance(0.6);
    ExpectNear(camera.position(), {1, 0, 0});
}

// From 350 to 10 the short way is 20 degrees, so half way is 360, the same heading as 0.
// DeltaAngle compares headings, which lets a reading just under 360 pass as well as one just over
// 0.
TEST_F(TweenTest, RotationTakesTheShortestWayOrFullTurns) {
    Transform& t = rig->transform();
    t.SetEulerAngles({0, 350, 0});
    Tween::Rotate(t, {0, 10, 0}, 1).SetEase(Ease::Linear);
    engine.Step(0.25);
    engine.Step(0.25);
    EXPECT_NEAR(math::DeltaAngle(t.eulerAngles().y, 0), 0, 0.01f);  // through 0, not 180
    engine.Step(0.25);
    engine.Step(0.25);
    EXPECT_NEAR(t.eulerAngles().y, 10, 0.01f);

    // A relative full turn, restarting: passes the far side and comes back round.
    Tween spin = Tween::Rotate(t, {0, 360, 0}, 1, RotateMode::FullTurns).SetRelative().SetEase(Ease::Linear);
    // No loop type is given, and the checks below expect a restart. Half a turn from 10 is 190;
    // after 1.25 s the second cycle is a quarter through, 10 + 90 = 100.
    spin.SetLoops(-1);
    engine.Step(0.25);
    engine.Step(0.25);
    EXPECT_NEAR(t.eulerAngles().y, 190, 0.01f);
    for (int i = 0; i < 3; ++i) engine.Step(0.25);
    EXPECT_NEAR(t.eulerAngles().y, 100, 0.01f);
    EXPECT_TRUE(spin.IsActive());
}

// A tween dies with its target: no callback, no log line, and nothing left for Kill to complete.
// This covers both a transform tween and a getter/setter tween that is tied to the object through
// SetTarget.
TEST_F(TweenTest, TweenOfADestroyedTargetEndsSilently) {
    LogCapture log;
    Entity* doomed = Entity::Create("doomed");
    int completed = 0;
    float value = 0;
    // Once the entity is gone this pointer serves as a lookup key and must not be dereferenced.
    // The getter below does dereference it, so its tween has to end together with the object.
    Transform* moved = &doomed->transform();
    Tween::Move(*moved, {1, 1, 1}, 1).OnComplete([&] { ++completed; });
    // A getter/setter tween reaching into the object, bound to it.
    Tween::To([moved] { return moved->localScale().x; }, [&value](float v) { value = v; }, 5, 1)
        .SetTarget(moved)
        .OnComplete([&] { ++completed; });
    engine.Advance(0.2);
    Destroy(doomed);
    engine.Step();
    EXPECT_FALSE(Tween::IsTweening(moved));
    EXPECT_EQ(Tween::Kill(moved, true), 0);
    engine.Advance(1.5);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(TweenSystem::Get().activeCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

namespace {
class Runner : public Component {
public:
    int landed = 0;
    void Land() { ++landed; }
};
}  // namespace

// A runner tweens the camera, which outlives it: the callback into the runner must not run.
TEST_F(TweenTest, CallbackOfADestroyedOwnerNeverRuns) {
    // The three tweens share the camera as target but differ in callback owner: a method on
    // runner, a lambda tied to runner, and a method on next as the control case.
    Runner* runner = Entity::Create("runner")->AddComponent<Runner>();
    Runner* next = Entity::Create("next")->AddComponent<Runner>();
    int lambdaCalls = 0;
    Tween::LocalMove(camera, {0, 1, 0}, 0.5f).OnComplete(runner, &Runner::Land);
    Tween::Scale(camera, 2, 0.5f).OnComplete(runner, [&] { ++lambdaCalls; });
    Tween::LocalRotate(camera, {0, 90, 0}, 0.5f).OnComplete(next, &Runner::Land);
    engine.Advance(0.2);
    DestroyImmediate(&runner->entity());
    engine.Advance(0.5);
    // runner no longer exists, so its landed count cannot be read; the lambda with the same owner
    // shows whether its callbacks were dropped.
    EXPECT_EQ(lambdaCalls, 0);
    EXPECT_EQ(next->landed, 1);
    ExpectNear(camera.localPosition(), {0, 1, 0});  // the tween itself runs on

    // Completing through Kill calls back the live owner only.
    Runner* owner = Entity::Create("owner")->AddComponent<Runner>();
    Runner* gone = Entity::Create("gone")->AddComponent<Runner>();
    Tween::LocalMove(camera, {0, 2, 0}, 1).OnComplete(owner, &Runner::Land);
    Tween::Scale(camera, 3, 1).OnComplete(gone, &Runner::Land);
    DestroyImmediate(&gone->entity());
    // The count covers tweens ended, not callbacks made: both tweens are completed although the
    // owner of one callback is gone.
    EXPECT_EQ(Tween::Kill(&camera, true), 2);
    EXPECT_EQ(owner->landed, 1);
}

TEST_F(TweenTest, CallbacksMayChainAndKillTweens) {
    // A dive: down after a delay, then up again when that completes.
    Tween::Move(camera, Tween::Axis::Y, -0.85f, 0.75f).SetDelay(0.25f).OnComplete([this] {
        Tween::Move(camera, Tween::Axis::Y, -0.67f, 0.5f);
    });
    // The dive takes 0.25 + 0.75 = 1 s, so the chained tween has run for about 0.05 s and y has
    // barely left -0.85. The next 0.55 s carry it past its 0.5 s duration.
    engine.Advance(1.05);
    EXPECT_NEAR(camera.position().y, -0.85f, 0.05f);
    EXPECT_TRUE(Tween::IsTweening(&camera));
    engine.Advance(0.55);
    EXPECT_NEAR(camera.position().y, -0.67f, kEps);

    // A callback that kills every tween of its target, the one that completes included.
    int calls = 0;
    // When this tween completes at 0.1 s, its callback completes the x tween early, which sets x
    // to 4 and makes the second call. Were the finishing tween completed again by its own Kill,
    // calls would exceed 2.
    Tween::Scale(camera, 2, 0.1f).OnComplete([&] {
        ++calls;
        Tween::Kill(&camera, true);
    });
    Tween::Scale(camera, Tween::Axis::X, 4, 1).OnComplete([&] { ++calls; });
    engine.Advance(0.2);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(camera.localScale().x, 4, kEps);
}

TEST_F(TweenTest, ValueTweensThroughAGetterAndASetter) {
    float fov = 60;
    Vec4 colour{0, 1, 0, 1};
    Tween::To([&] { return fov; }, [&](float v) { fov = v; }, 90, 2);
    // This tween and the alpha one work on the same colour. At half time r, g and a must all be
    // 0.5, so neither may wipe out the channels the other one drives.
    Tween::ToColor([&] { return colour; }, [&](Vec4 c) { colour = c; }, {1, 0, 0, 1}, 1).SetEase(Ease::Linear);
    Tween::ToAlpha([&] { return colour; }, [&](Vec4 c) { colour = c; }, 0, 1).SetEase(Ease::Linear);
    engine.Step(0.25);
    engine.Step(0.25);
    EXPECT_NEAR(colour.r, 0.5f, kEps);
    EXPECT_NEAR(colour.g, 0.5f, kEps);
    EXPECT_NEAR(colour.a, 0.5f, kEps);
    // Brings the total to 2.5 s, beyond the 2 s of the longest tween. The lambdas hold references
    // to locals, so the tweens should be finished before the test returns.
    engine.Advance(2);
    EXPECT_NEAR(fov, 90, kEps);
    EXPECT_NEAR(colour.r, 1, kEps);
    EXPECT_NEAR(colour.a, 0, kEps);
}

}  // namespace
