// SharkMan at water gaps: the dive, the splash half a second later, the jump out, the upgraded
// swim through ground, the camera, and models left behind by a swap.
#include "WaterFixture.h"

#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/Hero.h"
#include "game/hazards/WaterSurface.h"

using namespace wisp;

namespace {
class WaterTest : public WaterFixture {
protected:
    // The track runs along z, so passing a point means a greater z; a runner exactly on it does
    // not count yet.
    bool Past(float z) const { return runner().transform().position().z > z; }
};
}  // namespace

// WithWater turns the gap into the pool's place and size: the middle of -2.25 and 1.0 is x =
// -0.625, and the width is 3.25.
TEST_F(WaterTest, TheWaterSheetSpansTheGapByItsPlaceAndLength) {
    StartOn(WithWater(3.5f));
    const Entity& pool = *map().entity().Find("Objects/Pool");
    const BoxCollider& sheet = *pool.GetComponent<BoxCollider>();
    EXPECT_EQ(pool.transform().position(), Vec3((kGapFrom + kGapTo) / 2, 0, kWaterAt));
    EXPECT_EQ(sheet.size(), Vec3(kGapTo - kGapFrom, 0.2f, 3.5f));
    // The box hangs from the pool's near edge at its surface. Half of the length 3.5 puts the
    // centre at z 1.75, and a centre 0.1 down with a height of 0.2 leaves the top at y = 0.
    EXPECT_EQ(sheet.center(), Vec3(0, -0.1f, 1.75f));
    EXPECT_EQ(pool.layer(), Layers::NameToLayer(WaterSurface::LAYER));
}

// The dive is traced and reframes the camera at once, while the splash waits half a second. A gap
// of 1.2 units is left before that, so the jump has to cancel the wait.
TEST_F(WaterTest, AGapShorterThanTheSplashDelayEndsOutOfTheWaterWithoutASplash) {
    StartOn(WithWater(1.2f));
    Play();
    Possess(HeroType::SharkMan);
    SharkMan& shark = Shark(runner());
    ASSERT_TRUE(StepUntil([&] { return TraceHas("\"event\":\"dive\""); }, 4));
    EXPECT_EQ(TraceCount("\"event\":\"dive\",\"runner\":\"Ghost\",\"player\":true,\"ground\":false"), 1);
    EXPECT_TRUE(CameraDiving());
    EXPECT_EQ(InTrash("JumpEffect"), 1u);
    // No splash has come yet at this point; without this check the zero count below could not tell
    // a cancelled splash from one that was never due.
    EXPECT_TRUE(shark.divePending());
    ASSERT_TRUE(StepUntil([&] { return TraceHas("\"event\":\"jump\""); }, 1));
    // A full second outlasts the half-second delay, so a splash that was still pending would have
    // shown itself by now.
    engine->Advance(1.0);
    EXPECT_EQ(InTrash("WaterSplashEffect"), 0u);
    EXPECT_EQ(events, std::vector<SpecialState>{SpecialState::Out}) << "the pending splash never came";
    EXPECT_FLOAT_EQ(runner().characterSpeed, SharkMan::LAND_SPEED);
    EXPECT_EQ(KSBehaviour::CAM->offSet(), Vec3(0, 1.1f, -1.7f));
    EXPECT_FALSE(shark.trail->activeSelf());
    EXPECT_NEAR(shark.hips->position().y, 0.1f, 0.01f);
    EXPECT_EQ(game().state(), States::Playing);
    EXPECT_TRUE(Past(WaterEnd(1.2f) + 1));
}

// Both heroes run the same track with an 8-unit pool from z = 10 to 18. Flash shows that the gap
// is a real one, and SharkMan that the water carries him over it.
TEST_F(WaterTest, ASharkManSwimsAcrossWaterThatDrownsAnotherHero) {
    for (HeroType type : {HeroType::SharkMan, HeroType::Flash}) {
        SCOPED_TRACE(HeroName(type));
        const bool swims = type == HeroType::SharkMan;
        StartOn(WithWater(8));
        Play();
        Possess(type);
        // This adds the listener that fills the events list. It must happen once per model, or
        // each move would be recorded twice.
        if (swims) Shark(runner());
        // Either outcome ends the wait, since a falling hero may lose before reaching z = 11. The
        // branches below then check which one it was.
        ASSERT_TRUE(StepUntil([&] { return Past(kWaterAt + 1) || game().state() == States::Lose; }, 4));
        if (!swims) {
            ASSERT_TRUE(StepUntil([&] { return game().state() == States::Lose; }, 2));
            EXPECT_EQ(TraceCount("\"event\":\"fall\",\"runner\":\"Ghost\",\"player\":true"), 1);
            Fresh();
            continue;
        }
        // The component is fetched directly because Shark() would add a second listener.
        SharkMan& shark = *runner().hero->GetComponent<SharkMan>();
        // Being past the edge is not enough: the Dive event comes with the splash, half a second
        // after the traced dive.
        ASSERT_TRUE(StepUntil([&] { return !events.empty(); }, 1));
        ASSERT_EQ(events, std::vector<SpecialState>{SpecialState::Dive});
        EXPECT_FLOAT_EQ(runner().characterSpeed, SharkMan::SWIM_SPEED);
        EXPECT_EQ(InTrash("WaterSplashEffect"), 1u);
        EXPECT_TRUE(shark.trail->activeSelf());
        EXPECT_TRUE(shark.waterEffect->activeSelf());
        engine->Advance(0.55);
        // The depth check below means something only while the runner is still short of z = 18, so
        // this guards the time advanced above.
        ASSERT_FALSE(Past(WaterEnd(8)));
        // Swimming lowers the model's hips, not the runner. The runner's own transform stays near
        // y = 0, as the next check shows.
        EXPECT_LT(shark.hips->position().y, -0.8f) << "the body swims under the surface";
        EXPECT_NEAR(runner().transform().position().y, 0, 0.05f) << "held up by the water";
        ASSERT_TRUE(StepUntil([&] { return Past(WaterEnd(8) + 2); }, 3));
        EXPECT_EQ(events.back(), SpecialState::Out);
        EXPECT_FLOAT_EQ(runner().characterSpeed, SharkMan::LAND_SPEED);
        EXPECT_FALSE(shark.waterEffect->activeSelf());
        EXPECT_EQ(game().state(), States::Playing);
        EXPECT_FALSE(TraceHas("\"event\":\"fall\""));
        Fresh();
    }
}

// An upgraded SharkMan dives on plain ground too. Leaving the water then leads to another ground
// dive instead of the jump out, so the events read DiveGround, Dive, DiveGround.
TEST_F(WaterTest, AnUpgradeOnGroundSwimsThroughItAndStaysUnderAfterTheWater) {
    StartOn(WithWater(8));
    Play();
    Possess(HeroType::SharkMan);
    SharkMan& shark = Shark(runner());
    runner().UpgradeHero();
    // No step is run between the upgrade and this check: the ground dive reports itself at once,
    // unlike the dive into water.
    EXPECT_EQ(events, std::vector<SpecialState>{SpecialState::DiveGround});
    EXPECT_FLOAT_EQ(runner().characterSpeed, SharkMan::SWIM_SPEED);
    EXPECT_TRUE(CameraDiving());
    EXPECT_TRUE(shark.waterEffectGround->activeSelf());
    EXPECT_TRUE(shark.trail->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return Past(WaterEnd(8) + 2); }, 4));
    EXPECT_EQ(InTrash("WaterSplashEffect"), 1u);
    EXPECT_EQ(events, (std::vector<SpecialState>{SpecialState::DiveGround, SpecialState::Dive,
                                                 SpecialState::DiveGround}));
    EXPECT_FALSE(TraceHas("\"event\":\"jump\""));
    // One of the two ground dives comes from the upgrade and the other from leaving the water.
    EXPECT_EQ(TraceCount("\"event\":\"dive\",\"runner\":\"Ghost\",\"player\":true,\"ground\":true"), 2);
    EXPECT_FLOAT_EQ(runner().characterSpeed, SharkMan::SWIM_SPEED);
    EXPECT_TRUE(CameraDiving());
    EXPECT_TRUE(shark.waterEffectGround->activeSelf());
    EXPECT_FALSE(shark.waterEffect->activeSelf());
    // Half a second lets the hips come to rest at 0.17, against 0.1 after the jump out in the
    // short-gap test.
    engine->Advance(0.5);
    EXPECT_NEAR(shark.hips->position().y, 0.17f, 0.01f);
}

TEST_F(WaterTest, OnlyThePlayersSharkManMovesTheCamera) {
    StartOn(WithWater(4));
    Play();
    Possess(HeroType::Flash);
    rival(1).LockPortal(HeroType::SharkMan);
    rival(1).SetHero(HeroType::SharkMan);
    engine->Step();
    Shark(rival(1));
    // Taken after the rival's swap, so a later difference could come only from its water moves.
    const Vec3 flashFraming = KSBehaviour::CAM->offSet();
    // The rival stands in the water, then on the track again.
    rival(1).SetIsMoving(false);
    const Vec3 p = rival(1).transform().position();
    // x = -1.75 lies inside the gap from -2.25 to 1.0, and z = 11 inside the water from 10 to 14.
    rival(1).transform().SetPosition({kGapFrom + 0.5f, p.y, kWaterAt + 1});
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }, 1));
    EXPECT_EQ(events, std::vector<SpecialState>{SpecialState::Dive});
    EXPECT_FLOAT_EQ(rival(1).characterSpeed, SharkMan::SWIM_SPEED);
    EXPECT_EQ(TraceCount("\"event\":\"dive\",\"runner\":\"AI1\",\"player\":false"), 1);
    EXPECT_EQ(KSBehaviour::CAM->offSet(), flashFraming);
    // Leaves the water sideways: z is unchanged, but x = 1.6 is 0.6 beyond the gap's edge.
    rival(1).transform().SetPosition({kGapTo + 0.6f, p.y, kWaterAt + 1});
    ASSERT_TRUE(StepUntil([&] { return events.size() == 2; }, 1));
    EXPECT_EQ(events.back(), SpecialState::Out);
    EXPECT_EQ(KSBehaviour::CAM->offSet(), flashFraming);
}

// The swap is made between the dive and its splash, while the old model still has work pending
// that would change the runner's speed.
TEST_F(WaterTest, AModelLeftBehindByASwapNoLongerDrivesItsRunner) {
    StartOn(WithWater(4));
    Play();
    Possess(HeroType::SharkMan);
    Ref<SharkMan> old = &Shark(runner());
    ASSERT_TRUE(StepUntil([&] { return TraceHas("\"event\":\"dive\""); }, 4));
    ASSERT_TRUE(old->divePending());
    // IceQueen holds its height: the runner stays over the water after the swap.
    runner().LockPortal(HeroType::IceQueen);
    runner().SetHero(HeroType::IceQueen);
    engine->Step();
    // Speed and framing are read once the new hero is in place; the old model must not disturb
    // either from here on.
    const float iceSpeed = runner().characterSpeed;
    const Vec3 iceFraming = KSBehaviour::CAM->offSet();
    // Longer than the half-second splash delay, so the dive would have come due in this time.
    engine->Advance(0.6);
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->divePending());
    EXPECT_TRUE(events.empty()) << "the pending dive never splashed";
    EXPECT_EQ(InTrash("WaterSplashEffect"), 0u);
    EXPECT_FLOAT_EQ(runner().characterSpeed, iceSpeed);

    // Its later moves are not the runner's, and with no runner above it they are not the player's.
    old->Jump();
    old->DiveOnGround();
    // The old model still reports moves to its own listeners; what it has lost is its hold on the
    // runner's speed and the camera.
    EXPECT_EQ(events, (std::vector<SpecialState>{SpecialState::Out, SpecialState::DiveGround}));
    EXPECT_FLOAT_EQ(runner().characterSpeed, iceSpeed);
    EXPECT_EQ(KSBehaviour::CAM->offSet(), iceFraming);
    EXPECT_EQ(TraceCount("\"player\":false,\"ground\":true"), 1);
}

