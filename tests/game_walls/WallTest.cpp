// The wall's trigger hero by hero: who passes, who breaks it and how, on ordinary and destroy
// levels, for the player and for a rival.
#include "WallFixture.h"

#include "engine/core/Time.h"
#include "game/characters/Player.h"
#include "game/powers/Electro.h"

using namespace wisp;

namespace {
// Runs a hero into a wall and reads the outcome from the wall's colliders, trigger and bricks, the
// camera, the effects under the trash and the trace. WallPassiveTest plays one scene over a table
// of heroes against whom the wall holds; WallTest takes the other cases one at a time. A hero is
// given before the wall is placed, because WallAhead measures from where the runner is at that
// moment. Tests that loop over heroes quit and empty the trace after each pass, so that each
// starts afresh.
class WallTest : public WallFixture {};

// One row of the table: the hero, and whether it is upgraded before it meets the wall.
struct Passive {
    HeroType hero;
    bool upgrade;
};
class WallPassiveTest : public WallFixture, public ::testing::WithParamInterface<Passive> {};
}  // namespace

// Every hero the table leaves out meets the wall: nothing breaks and a running hero is stopped.
TEST_P(WallPassiveTest, NothingHappensAndTheWallHolds) {
    Start();
    Play();
    GiveHero(runner(), GetParam().hero, GetParam().upgrade);
    // Electro's lightning breaks walls from afar; only the trigger's rule is looked at here.
    if (auto* lightning = runner().hero->GetComponent<Electro>()) lightning->SetEnabled(false);
    Wall& wall = WallAhead(runner());
    // Reaching the trigger is required first, or a runner who never got there would pass as one to
    // whom nothing happened. The 2 s that follow leave time for a delayed break, such as the 0.3 s
    // of a punch.
    ASSERT_TRUE(RunUntilInTrigger(runner(), wall));
    engine->Advance(2.0);
    EXPECT_FALSE(wall.exploded());
    EXPECT_TRUE(Blocking(wall));
    EXPECT_TRUE(TriggerOn(wall));
    EXPECT_EQ(KinematicBricks(wall), int(wall.briks.size()));
    EXPECT_EQ(TraceCount("\"event\":\"wallBreak\""), 0);
    // Colliders do not stop a kinematic body, so such a hero may be beyond a wall that is still
    // whole.
    if (!runner().hero->kinematic)
        EXPECT_LT(runner().transform().position().z, wall.transform().position().z - 0.3f) << "stopped by the wall";
}

// Flash, IronMan, FireMan and SharkMan stand here without their upgrade, since with it they get
// past or open the wall in tests below. SuperMan is here because this is no destroy level.
INSTANTIATE_TEST_SUITE_P(Heroes, WallPassiveTest,
                         ::testing::Values(Passive{HeroType::Flash, false}, Passive{HeroType::IronMan, false},
                                           Passive{HeroType::FireMan, false}, Passive{HeroType::SharkMan, false},
                                           Passive{HeroType::SuperMan, false}, Passive{HeroType::Hulk, true},
                                           Passive{HeroType::Thanos, true}, Passive{HeroType::SilverSurfer, true},
                                           Passive{HeroType::Electro, true}),
                         [](const auto& info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores: IronMan gives "IronMan", and an upgraded row adds
                             // "Upgraded".
                             return std::string(HeroName(info.param.hero)) + (info.param.upgrade ? "Upgraded" : "");
                         });

TEST_F(WallTest, AGhostBreaksNothingAndMeetsTheBlock) {
    Start();
    Play();
    Wall& wall = WallAhead(runner());
    engine->Advance(2.0);
    EXPECT_FALSE(wall.exploded());
    EXPECT_TRUE(Blocking(wall));
    EXPECT_TRUE(TriggerOn(wall));
    // The runner's body is dynamic until its first possession.
    EXPECT_LT(runner().transform().position().z, wall.transform().position().z - 0.3f);
}

TEST_F(WallTest, HarleyQueenPunchesTheCollidersOffAtOnceAndTheWallBurstsWithItsEffect03sLater) {
    Start();
    Play();
    GiveHero(runner(), HeroType::HarleyQueen);
    Wall& wall = WallAhead(runner());
    ASSERT_TRUE(RunUntil([&] { return !Blocking(wall); }));
    // The colliders going off mark the punch, and the delay is measured from this clock reading,
    // because the checks below step the engine by varying amounts.
    const float punch = Time::time();
    EXPECT_FALSE(wall.exploded());
    EXPECT_TRUE(TriggerOn(wall));
    // GiveHero has ended the camera's own move, so a tween found on it later is the shake.
    EXPECT_FALSE(Shaking());
    // May run for up to 0.1 s, which still lies well inside the 0.3 s delay.
    EXPECT_TRUE(Punched(runner(), 0.1));
    // 0.27 and 0.33 bracket the 0.3 s with 0.03 on either side, nearly two frames of 1/60 s.
    ASSERT_TRUE(RunUntil([&] { return Time::time() > punch + 0.27f; }));
    EXPECT_FALSE(wall.exploded());
    ASSERT_TRUE(RunUntil([&] { return Time::time() > punch + 0.33f; }));
    ASSERT_TRUE(wall.exploded());
    EXPECT_FALSE(TriggerOn(wall));
    EXPECT_EQ(KinematicBricks(wall), 0);
    EXPECT_TRUE(Shaking());
    std::vector<Entity*> effects = InTrash("WallExplosion");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->transform().localScale(), Vec3(2.5f));
    EXPECT_LT(glm::distance(effects[0]->transform().position(), wall.explosionFXSpot->position()), 1e-4f);
    // The trace carries the runner's entity name, which stays "Ghost" while it wears a hero form.
    EXPECT_EQ(TraceCount("\"event\":\"wallBreak\",\"runner\":\"Ghost\",\"player\":true"), 1);
    // The runner was never held up for long, and the bricks fly apart from the middle.
    engine->Advance(1.0);
    EXPECT_GT(runner().transform().position().z, wall.transform().position().z + 0.5f);
    // The track is 3 wide and centred on x = 0, so its edge is at 1.5; the first and last brick
    // must be at least a unit beyond it, on opposite sides.
    EXPECT_LT(wall.briks.front()->transform().position().x, -2.5f);
    EXPECT_GT(wall.briks.back()->transform().position().x, 2.5f);
    // The effect removes itself.
    engine->Advance(1.5);
    EXPECT_TRUE(InTrash("WallExplosion").empty());
}

TEST_F(WallTest, AnUpgradedFlashTeleportsJustPastTheWallWhichStaysIntact) {
    Start();
    Play();
    GiveHero(runner(), HeroType::Flash, true);
    Hero& flash = *runner().hero;
    Wall& wall = WallAhead(runner());
    ASSERT_TRUE(RunUntil([&] { return flash.invincible; }));
    const Vec3 at = runner().transform().position();
    // Read on the very frame of the teleport, before the runner moves on, which allows the tight
    // tolerance. A wall at z = 12.5 puts him at 12.7.
    EXPECT_NEAR(at.z, wall.transform().position().z + 0.2f, 1e-4f);
    EXPECT_NEAR(at.x, wall.transform().position().x, 1e-4f);
    EXPECT_FALSE(wall.exploded());
    EXPECT_TRUE(Blocking(wall));
    EXPECT_EQ(TraceCount("\"event\":\"teleport\",\"runner\":\"Ghost\",\"player\":true,\"wall\":\"Wall\""), 1);
    // The line above asks for the exact entry; this one rules out a further teleport by anyone.
    EXPECT_EQ(TraceCount("\"event\":\"teleport\""), 1);
    // Checks at 0.45 s and 0.55 s close in on half a second of invincibility.
    engine->Advance(0.45);
    EXPECT_TRUE(flash.invincible);
    engine->Advance(0.1);
    EXPECT_FALSE(flash.invincible);
    EXPECT_GT(runner().transform().position().z, wall.transform().position().z + 0.5f) << "runs on past it";
}

TEST_F(WallTest, AnUpgradedFireManOrSharkManBurstsTheWallAtOnceWithoutAnEffect) {
    for (HeroType type : {HeroType::FireMan, HeroType::SharkMan}) {
        SCOPED_TRACE(HeroName(type));
        Start();
        Play();
        GiveHero(runner(), type, true);
        Wall& wall = WallAhead(runner());
        ASSERT_TRUE(RunUntilBroken(wall));
        EXPECT_FALSE(Blocking(wall));
        EXPECT_FALSE(TriggerOn(wall));
        EXPECT_EQ(KinematicBricks(wall), 0);
        EXPECT_TRUE(Shaking());
        EXPECT_TRUE(InTrash("WallExplosion").empty());
        engine->Advance(1.0);
        EXPECT_GT(runner().transform().position().z, wall.transform().position().z + 0.5f);
        Quit();
        trace.str("");
    }
}

TEST_F(WallTest, AnUpgradedIronManOrIceQueenFiresItsProjectileAtTheWall) {
    for (HeroType type : {HeroType::IronMan, HeroType::IceQueen}) {
        SCOPED_TRACE(HeroName(type));
        Start();
        Play();
        GiveHero(runner(), type, true);
        Hero& hero = *runner().hero;
        Wall& wall = WallAhead(runner());
        const std::string projectile = std::string(HeroName(type)) + "Projectile";
        ASSERT_TRUE(RunUntil([&] { return !InTrash(projectile).empty(); }));
        Missile& missile = *InTrash(projectile)[0]->GetComponentInChildren<Missile>();
        // This projectile aims at the wall's own transform, unlike the docked missiles, which take
        // the points under Aims.
        EXPECT_EQ(missile.rocketTarget.Get(), &wall.transform());
        EXPECT_EQ(missile.turnSpeed, 50);
        EXPECT_EQ(missile.rocketFlySpeed, 20);
        EXPECT_TRUE(missile.launched());
        EXPECT_TRUE(hero.invincible);
        EXPECT_TRUE(Punched(runner()));
        EXPECT_FALSE(wall.exploded()) << "the projectile opens the wall, it does not break it";
        // The hit destroys the missile, so its end is awaited through a Ref.
        Ref<Missile> live(&missile);
        ASSERT_TRUE(RunUntil([&] { return !live; }, 2));
        EXPECT_FALSE(Blocking(wall));
        EXPECT_EQ(InTrash(projectile).size(), 1u) << "the holder stays after a hit";
        EXPECT_EQ(TraceCount("\"event\":\"missile\",\"what\":\"explode\""), 1);
        Quit();
        // The next pass again expects a single explode line, so the text of this one must go.
        trace.str("");
    }
}

TEST_F(WallTest, SuperManBreaksWallsOnlyOnADestroyLevelAndEachBreakCountsOnce) {
    Start();
    // Comes between Start and Play: the game must exist, and the run must begin as a destroy
    // level.
    MakeDestroyLevel();
    Play();
    GiveHero(runner(), HeroType::SuperMan);
    // Only differences from this value are compared, so the starting count does not matter.
    const float before = DestroyedWalls();
    Wall& wall = WallAhead(runner());
    ASSERT_TRUE(RunUntilBroken(wall));
    EXPECT_FALSE(Blocking(wall));
    EXPECT_TRUE(Shaking());
    ASSERT_EQ(InTrash("WallExplosion").size(), 1u);
    EXPECT_EQ(InTrash("WallExplosion")[0]->transform().localScale(), Vec3(2.5f));
    EXPECT_EQ(DestroyedWalls(), before + 1);
    // A wall breaks once: another break of the same wall counts nothing.
    wall.Explode();
    EXPECT_EQ(DestroyedWalls(), before + 1);
    EXPECT_EQ(TraceCount("\"event\":\"wallBreak\""), 1);
    // A second wall is a second count.
    Wall& next = WallAhead(runner());
    ASSERT_TRUE(RunUntilBroken(next));
    EXPECT_EQ(DestroyedWalls(), before + 2);
}

TEST_F(WallTest, AWallWithoutBricksStillTurnsItsTriggerOffAndCounts) {
    Start();
    MakeDestroyLevel();
    Play();
    Wall& wall = WallAhead(runner(), "Wall", 10);
    // With no bricks to throw, the break must still reach the steps that turn the trigger off and
    // add to the count.
    wall.briks.clear();
    const float before = DestroyedWalls();
    wall.Explode();
    EXPECT_FALSE(TriggerOn(wall));
    EXPECT_EQ(DestroyedWalls(), before + 1);
}

TEST_F(WallTest, ARivalsBreakShakesNoCamera) {
    Start();
    Play();
    Character& ai = rival(1);
    GiveHero(ai, HeroType::HarleyQueen);
    // Placed ahead of the rival, not the player, so that it is the rival who breaks it.
    Wall& wall = WallAhead(ai);
    ASSERT_TRUE(RunUntilBroken(wall));
    EXPECT_FALSE(Shaking());
    EXPECT_EQ(InTrash("WallExplosion").size(), 1u) << "the effect shows for anyone";
    EXPECT_EQ(TraceCount("\"event\":\"wallBreak\",\"runner\":\"" + ai.entity().name() + "\",\"player\":false"), 1);
}

TEST_F(WallTest, ALevelRebuiltBeforeThePunchLandsBreaksNothing) {
    Start();
    Play();
    GiveHero(runner(), HeroType::HarleyQueen);
    // Held as a Ref because going home destroys the wall, and the test must be able to see that
    // afterwards.
    Ref<Wall> wall = &WallAhead(runner());
    // Stops between the punch and the burst: the colliders are off and the break is still to come.
    ASSERT_TRUE(RunUntil([&] { return !Blocking(*wall); }));
    Home();
    // Longer than the 0.3 s delay, so a break left pending by the old level would have come due by
    // now.
    engine->Advance(0.5);
    EXPECT_FALSE(wall);
    EXPECT_EQ(TraceCount("\"event\":\"wallBreak\""), 0);
}
