// What an obstacle, a death zone and a speed pad do to the runner by its form and protection.
#include "ContactFixture.h"

#include "engine/platform/Haptics.h"
#include "engine/render/MeshRenderer.h"

using namespace wisp;

namespace {
// Hits are staged by putting a tagged trigger just ahead of a running runner and stepping until
// its state changes. The waits are bounded, so a contact that does not happen fails the assertion
// instead of hanging.
class DamageTest : public ContactFixture {
protected:
    // A hole under the middle of the track 10 units after the spawn; the lanes go round it.
    static std::string WithGap() {
        // With a track 4.5 wide, the edges lie at -2.25 and 2.25, so this gap opens from one edge
        // to 0.6 past the centre and leaves a strip 1.65 wide. Lengthwise it covers 12 to 16.
        return Straight("[]", "{}", R"([{"length": 12}, {"length": 4, "gap": [-2.25, 0.6]}, {"length": 30}])");
    }
};
}  // namespace

TEST_F(DamageTest, AGhostPassesObstaclesAndFallsIntoAHole) {
    StartOn(WithGap());
    Play();
    VolumeAhead("Obstacle", 1.0f);
    engine->Advance(0.5);
    EXPECT_EQ(game().state(), States::Playing);
    EXPECT_EQ(runner().entity().parent(), &KSBehaviour::PLAYER->entity());
    // The hole is farther off than the default 3 seconds of stepping may reach, hence the longer
    // limit.
    ASSERT_TRUE(StepUntil([&] { return game().state() == States::Lose; }, 6));
    // A lost runner is moved from the player to the trash, so the parent tells whether it is still
    // in play.
    EXPECT_EQ(runner().entity().parent(), &game().trash->entity());
    EXPECT_EQ(TraceCount("\"event\":\"fall\",\"runner\":\"Ghost\",\"player\":true"), 1);
}

TEST_F(DamageTest, OverAHoleAKinematicHeroRunsOnWhileADynamicOneFallsWithItsFormOn) {
    struct Case {
        HeroType hero;
        bool falls;
    };
    for (Case c : {Case{HeroType::IceQueen, false}, Case{HeroType::Flash, true}}) {
        SCOPED_TRACE(HeroName(c.hero));
        StartOn(WithGap());
        Play();
        Possess(c.hero);
        // For the hero that stays up this steps through the full 5 seconds, which also gives it
        // time to get beyond the hole.
        const bool lost = StepUntil([&] { return game().state() == States::Lose; }, 5);
        EXPECT_EQ(lost, c.falls);
        if (c.falls) {
            EXPECT_TRUE(runner().hasHero);
            ASSERT_TRUE(runner().hero);
            EXPECT_EQ(runner().hero->heroType, c.hero);
            EXPECT_EQ(runner().entity().parent(), &game().trash->entity());
        } else {
            // The hole ends at 12 + 4 = 16, so 17 proves a crossing, not just a run that has yet
            // to reach it.
            EXPECT_GT(runner().transform().position().z, 17.0f) << "well past the hole";
        }
        // Comes last in the loop because it tears the program down, ending the use of this case's
        // runner and hero; it also empties the trace, so event counts start from zero.
        Fresh();
    }
}

TEST_F(DamageTest, AShieldTakesTheFirstHitAndTheHeroFormTheSecond) {
    StartOn(Straight("[]"));
    Play();
    // The shield is given before the hero, so the form has to pick it up and show it as it is
    // taken on.
    KSBehaviour::PLAYER->SetShield(true);
    Possess(HeroType::Flash);
    // Kept to compare identity later: the same hero object must survive the hit, not a new one of
    // the same type.
    Ref<Hero> flash = runner().hero;
    ASSERT_TRUE(flash->shield);
    EXPECT_TRUE(flash->shield->entity().activeSelf());

    VolumeAhead("Obstacle");
    ASSERT_TRUE(StepUntil([&] { return !runner().hasShield; }, 1));
    EXPECT_EQ(runner().hero.Get(), flash.Get());
    EXPECT_FALSE(flash->shield->entity().activeSelf());
    // The trace identifies the runner by "Ghost" even while it wears the Flash form.
    EXPECT_EQ(TraceCount("\"event\":\"shieldBreak\",\"runner\":\"Ghost\",\"player\":true"), 1);
    EXPECT_EQ(LiveVoices("BreakRock"), 1u);
    const Entity* burst = game().trash->entity().Find("RockExplode");
    ASSERT_TRUE(burst) << "the rock burst is left under the trash";
    const Vec3 expected = runner().transform().position();
    EXPECT_NEAR(burst->transform().position().y, expected.y + 0.4f, 0.15f);
    engine->Advance(1.6);
    EXPECT_FALSE(game().trash->entity().Find("RockExplode")) << "the burst removes itself";

    // A model without a shield visual still gives up the shield, and the hero stays.
    KSBehaviour::PLAYER->SetShield(true);
    // Drops only the hero's link to its visual; the protection itself is the runner's hasShield
    // flag.
    flash->shield.Reset();
    VolumeAhead("Obstacle");
    ASSERT_TRUE(StepUntil([&] { return !runner().hasShield; }, 1));
    EXPECT_EQ(runner().hero.Get(), flash.Get());

    VolumeAhead("Obstacle");
    ASSERT_TRUE(StepUntil([&] { return !runner().hero; }, 1));
    EXPECT_EQ(TraceCount("\"event\":\"heroLost\""), 1);
    // Counts run over the whole test: two shields broke on the first two hits, and the third cost
    // the form without adding another break.
    EXPECT_EQ(TraceCount("\"event\":\"shieldBreak\""), 2);
    EXPECT_EQ(game().state(), States::Playing);
}

TEST_F(DamageTest, AGiantIsNeitherStoppedByHeavyWallsNorHurtByObstacles) {
    StartOn(Straight("[]"));
    Play();
    // Set before the possession, so the hero model is scaled as it arrives.
    KSBehaviour::PLAYER->SetGiant(true);
    Possess(HeroType::Hulk);
    EXPECT_FLOAT_EQ(runner().hero->transform().localScale().x, 4.5f) << "Hulk's size 3 times the giant's 1.5";

    runner().LockPortal(HeroType::Flash);
    runner().SetHero(HeroType::Flash);
    engine->Step();
    Ref<Hero> flash = runner().hero;
    const float speed = runner().characterSpeed;
    // The volumes are 0.3 deep, so the wall ends 0.75 ahead and the obstacle begins at 1.05: the
    // runner meets them one after the other.
    VolumeAhead("BigWall");
    VolumeAhead("Obstacle", 1.2f);
    engine->Advance(0.6);
    EXPECT_EQ(runner().hero.Get(), flash.Get());
    EXPECT_FLOAT_EQ(runner().characterSpeed, speed);
    EXPECT_EQ(TraceCount("\"event\":\"smash\""), 0);
    EXPECT_EQ(TraceCount("\"event\":\"heroLost\""), 0);
}

TEST_F(DamageTest, AnUpgradedSilverSurferIsUntouchedByObstacles) {
    StartOn(Straight("[]"));
    Play();
    Possess(HeroType::SilverSurfer);
    runner().UpgradeHero();
    ASSERT_TRUE(runner().hero->isUpgrade());
    // Taken after the upgrade, so the later comparison is with the upgraded hero.
    Ref<Hero> surfer = runner().hero;
    const float speed = runner().characterSpeed;
    VolumeAhead("Obstacle");
    engine->Advance(0.5);
    EXPECT_EQ(runner().hero.Get(), surfer.Get());
    EXPECT_FLOAT_EQ(runner().characterSpeed, speed);
}

TEST_F(DamageTest, AnInvinciblePlayerHeroBurstsAheadAndThenRunsAtItsHeroSpeed) {
    StartOn(Straight("[]"));
    Play();
    Possess(HeroType::Flash);
    Hero& flash = *runner().hero;
    flash.invincible = true;
    const float speed = runner().characterSpeed;
    VolumeAhead("Obstacle");
    ASSERT_TRUE(StepUntil([&] { return runner().characterSpeed != speed; }, 1));
    EXPECT_FLOAT_EQ(runner().characterSpeed, speed * 1.4f);
    // The two advances bracket the burst: still on 0.25 s after the hit, over by 0.35 s.
    engine->Advance(0.25);
    EXPECT_FLOAT_EQ(runner().characterSpeed, speed * 1.4f);
    engine->Advance(0.1);
    // The speed afterwards is worked out from the hero's own speed and the player's 1.2
    // multiplier, not from the value saved before the hit.
    EXPECT_FLOAT_EQ(runner().characterSpeed, flash.speed * 1.2f);
    EXPECT_EQ(runner().hero.Get(), &flash);
}

TEST_F(DamageTest, ABoostPadSpeedsThePlayerUpForASecondAndRivalsNotAtAll) {
    struct Case {
        bool hero;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.hero ? "hero" : "ghost");
        // A pad in each runner's lane.
        StartOn(Straight(R"([{"kind": "boost", "name": "B0", "at": 6},
                             {"kind": "boost", "name": "B1", "at": 6, "offset": -1.35},
                             {"kind": "boost", "name": "B2", "at": 6, "offset": 1.35}])"));
        Play();
        if (c.hero) Possess(HeroType::Flash);
        const float speed = runner().characterSpeed;
        const float rivalSpeed = rival(1).characterSpeed;
        ASSERT_TRUE(StepUntil([&] { return runner().characterSpeed != speed; }, 2));
        EXPECT_FLOAT_EQ(runner().characterSpeed, speed * 1.5f);
        EXPECT_EQ(TraceCount("\"event\":\"boost\",\"runner\":\"Ghost\",\"player\":true"), 1);
        // Brackets the one second: the boost still holds at 0.95 s and is gone at 1.05 s.
        engine->Advance(0.95);
        EXPECT_FLOAT_EQ(runner().characterSpeed, speed * 1.5f);
        engine->Advance(0.1);
        // Back to the hero speed with the player multiplier, or to the ghost's own speed.
        EXPECT_FLOAT_EQ(runner().characterSpeed, c.hero ? runner().hero->speed * 1.2f : runner().baseSpeed());
        // The pads lie at 6, so at 8 the rival has crossed its own and its unchanged speed means
        // something.
        ASSERT_TRUE(StepUntil([&] { return rival(1).transform().position().z > 8; })) << "the rival passes its pad";
        EXPECT_FLOAT_EQ(rival(1).characterSpeed, rivalSpeed);
        // This pattern names no runner, so a rival's boost would raise the count above the
        // player's one.
        EXPECT_EQ(TraceCount("\"event\":\"boost\""), 1);
        Fresh();
    }
}

TEST_F(DamageTest, WhereRunnersDoNotDieAHitTripsAndTheRunnerComesBackAtItsFormerSpeed) {
    struct Case {
        int special;
        float seconds;
    };
    // A saw trips for 3 s on a special level, for 0.4 s on a regular one.
    for (Case c : {Case{-1, 0.4f}, Case{0, 3.0f}}) {
        SCOPED_TRACE(c.special);
        StartOn(Straight(R"([{"kind": "saw", "name": "Saw", "at": 7}])", R"({"characterDoNotDie": true})"), c.special);
        Play();
        Possess(HeroType::Flash);
        Ref<Hero> flash = runner().hero;
        // A speed set by hand before the hit shows that the trip gives back what it found, not a
        // speed recomputed from the hero.
        runner().characterSpeed = 0.12f;
        ASSERT_TRUE(StepUntil([&] { return TraceHas("\"event\":\"trip\",\"runner\":\"Ghost\""); }));
        EXPECT_FLOAT_EQ(runner().characterSpeed, 0.06f);
        // Stepping stops within a frame of the trip, about 0.017 s, so a margin of 0.05 s either
        // side is enough: 0.35 and 0.45 s for the short trip, 2.95 and 3.05 s for the long one.
        engine->Advance(c.seconds - 0.05f);
        EXPECT_FLOAT_EQ(runner().characterSpeed, 0.06f);
        engine->Advance(0.1);
        EXPECT_FLOAT_EQ(runner().characterSpeed, 0.12f);
        // The hero form is not lost on such levels.
        EXPECT_EQ(runner().hero.Get(), flash.Get());
        Fresh();
    }
}

// The first trip would run from 0 to 0.4 s and the second from 0.2 to 0.6 s. The checks fall at
// 0.5 s, between the two ends, and at 0.65 s, after both. Had the second trip saved the halved
// speed as its own, the runner would stay slow.
TEST_F(DamageTest, ATripInsideAnotherKeepsTheFirstSpeedAndEndsWithTheLater) {
    StartOn(Straight("[]"));
    Play();
    for (Character* c : {&runner(), &rival(1)}) {
        SCOPED_TRACE(c->entity().name());
        const float speed = c->characterSpeed;
        c->Tripping(0.4f);
        engine->Advance(0.2);
        c->Tripping(0.4f);
        EXPECT_FLOAT_EQ(c->characterSpeed, speed * 0.5f) << "not halved twice";
        engine->Advance(0.3);
        EXPECT_FLOAT_EQ(c->characterSpeed, speed * 0.5f) << "the first trip's end does not cut the second short";
        engine->Advance(0.15);
        EXPECT_FLOAT_EQ(c->characterSpeed, speed);
        engine->Advance(1);
        EXPECT_FLOAT_EQ(c->characterSpeed, speed) << "and no gain";
    }
}
