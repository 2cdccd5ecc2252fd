// Portals on the track: the first possession, the upgrade on a second portal of the same hero,
// the refusal while the lock runs, the swap to another hero and the physics of the forms.
#include "HeroFixture.h"

#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/animation/CharacterAnimator.h"
#include "engine/platform/Haptics.h"
#include "game/run/End.h"

using namespace wisp;

namespace {
// Drives possession in two ways: portals set in the runner's path test the trigger and its lock,
// while direct calls to LockPortal and then SetHero skip the portal. Part of a possession or a
// loss happens in later steps, so the tests advance the engine before reading the settled state,
// or act inside that gap on purpose. Heroes that may be replaced are held by Ref, so that the old
// one can still be examined.
class PossessionTest : public HeroFixture {};
}  // namespace

TEST_F(PossessionTest, ASecondPortalOfTheSameHeroUpgradesAfterTheLockAndIsRefusedDuringIt) {
    Start();
    Play();
    PortalAhead(HeroType::Flash);
    ASSERT_TRUE(RunUntilHero(HeroType::Flash));
    Hero& flash = *runner().hero;
    // The hero is there already, but the possession needs one more step before its flag and speed
    // are read.
    engine->Step();
    EXPECT_TRUE(runner().hasHero);
    EXPECT_NEAR(runner().characterSpeed, flash.speed * 1.2f, 1e-6f);
    EXPECT_EQ(TraceCount("\"event\":\"possess\""), 1);

    // 1 s later: refused, but the player still hears and feels the portal.
    engine->Advance(1.0);
    // Clears the first possession's vibration, so that the single one counted below belongs to the
    // refused portal.
    haptics->Clear();
    const float speed = runner().characterSpeed;
    PortalAhead(HeroType::Flash);
    for (int i = 0; i < 30 && LiveVoices("Possess") == 0; ++i) engine->Step();
    EXPECT_EQ(LiveVoices("Possess"), 1u);
    ASSERT_EQ(haptics->played().size(), 1u);
    EXPECT_EQ(haptics->played()[0].preset, HapticPreset::LightImpact);
    EXPECT_FALSE(flash.isUpgrade());
    EXPECT_EQ(runner().hero.Get(), &flash);
    EXPECT_FLOAT_EQ(runner().characterSpeed, speed);

    // 3 s after the possession: the same hero upgrades, faster by its size factor x 1.5.
    engine->Advance(1.6);
    // Speed and scale are taken before the second portal, because the upgrade multiplies both in
    // place. With a size factor of 1.2, say, the speed would grow by 1.2 x 1.5 = 1.8 and the scale
    // by 1.2.
    const float baseSpeed = flash.speed;
    const Vec3 scale = flash.transform().localScale();
    PortalAhead(HeroType::Flash);
    for (int i = 0; i < 30 && !flash.isUpgrade(); ++i) engine->Step();
    ASSERT_TRUE(flash.isUpgrade());
    EXPECT_EQ(runner().hero.Get(), &flash);
    EXPECT_NEAR(flash.speed, baseSpeed * flash.sizeMultUpgrade * 1.5f, 1e-6f);
    EXPECT_NEAR(runner().characterSpeed, flash.speed, 1e-6f) << "the player multiplier is not applied again";
    EXPECT_NEAR(flash.transform().localScale().x, scale.x * flash.sizeMultUpgrade, 1e-5f);
    ASSERT_TRUE(flash.upgradeToActive);
    EXPECT_TRUE(flash.upgradeToActive->activeSelf());
    EXPECT_EQ(TraceCount("\"event\":\"upgrade\",\"runner\":\"Ghost\",\"hero\":\"Flash\""), 1);
}

TEST_F(PossessionTest, SwappingFlashForIronManLeavesTheFlashModelHiddenUnderTrash) {
    Start();
    Play();
    PortalAhead(HeroType::Flash);
    ASSERT_TRUE(RunUntilHero(HeroType::Flash));
    Ref<Hero> flash = runner().hero;
    engine->Advance(3.0);
    PortalAhead(HeroType::IronMan);
    ASSERT_TRUE(RunUntilHero(HeroType::IronMan));
    // The replaced hero must still exist: it is moved under the trash entity with its renderer
    // off, not destroyed at once.
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->entity().parent(), &game().trash->entity());
    EXPECT_FALSE(flash->GetComponentInChildren<SkinnedMeshRenderer>()->enabled());
    EXPECT_EQ(runner().hero->entity().parent(), &runner().entity());
    EXPECT_EQ(KSBehaviour::CAM->offSet(), Vec3(0, 1.25f, -2.0f));
    EXPECT_EQ(TraceCount("\"hero\":\"IronMan\",\"from\":\"Flash\""), 1);
    // The ghost stays hidden under the new hero.
    EXPECT_FALSE(runner().ghostRenderer->enabled());
}

TEST_F(PossessionTest, AFlyerReplacedByAGroundedKinematicHeroIsLoweredHalfAUnitOverHalfASecond) {
    Start();
    Play();
    runner().LockPortal(HeroType::SuperMan);
    runner().SetHero(HeroType::SuperMan);
    // The height read below is the base for the half-unit drop, so the flyer gets time to finish
    // rising first.
    engine->Advance(0.8);
    ASSERT_TRUE(runner().hero->fly);
    EXPECT_TRUE(runner().rigidBody()->isKinematic());
    EXPECT_FALSE(runner().rigidBody()->useGravity());
    const float raised = runner().transform().position().y;

    runner().LockPortal(HeroType::IceQueen);
    runner().SetHero(HeroType::IceQueen);
    engine->Step();  // the possession completes
    // Halfway through the drop the height must lie strictly between both ends; the loose bounds of
    // 0.05 and 0.45 leave the easing open.
    engine->Advance(0.25);
    EXPECT_LT(runner().transform().position().y, raised - 0.05f);
    EXPECT_GT(runner().transform().position().y, raised - 0.45f) << "lowered over time, not at once";
    // Brings the total to 0.6 s, past the half second the drop takes.
    engine->Advance(0.35);
    EXPECT_NEAR(runner().transform().position().y, raised - 0.5f, 0.01f);
    EXPECT_TRUE(runner().rigidBody()->isKinematic());
    // The replacement is kinematic but does not fly, and its height is held by the position
    // constraint.
    EXPECT_EQ(runner().rigidBody()->constraints(), FreezeRotation | FreezePositionY);
}

TEST_F(PossessionTest, HeroSpeedsTakeThePlayerAndTheRivalMultipliers) {
    struct Case {
        int difficulty;
        float rivalFactor;
    };
    for (Case c : {Case{1, 1.0f}, Case{2, 1.3f}}) {
        SCOPED_TRACE(c.difficulty);
        Start();
        KSBehaviour::DATAMANAGER->SetDifficulty(c.difficulty);
        Play();
        for (Character* r : {&runner(), &rival(1)}) {
            r->LockPortal(HeroType::Flash);
            r->SetHero(HeroType::Flash);
        }
        // No step is needed here: SetHero has already set the speed of both runners.
        const float speed = runner().hero->speed;
        EXPECT_NEAR(runner().characterSpeed, speed * 1.2f, 1e-6f);
        // At difficulty 2 the rival's 1.3 exceeds the player's 1.2, so with the same hero the
        // rival is the faster one.
        EXPECT_NEAR(rival(1).characterSpeed, speed * c.rivalFactor, 1e-6f);
        // A rival's hero is never upgraded.
        rival(1).UpgradeHero();
        EXPECT_FALSE(rival(1).hero->isUpgrade());
        // Each pass starts a new game, so the current one is taken down inside the loop.
        TearDown();
    }
}

TEST_F(PossessionTest, ALossThenANewHeroWithinASecondKeepsTheGhostHiddenAndTheHeroDynamic) {
    Start();
    Play();
    runner().LockPortal(HeroType::Flash);
    runner().SetHero(HeroType::Flash);
    engine->Advance(0.5);
    runner().HeroToGhost();
    EXPECT_EQ(TraceCount("\"event\":\"heroLost\""), 1);
    // The new hero arrives 0.1 s after the loss, while the loss's delayed steps are still pending.
    // They have to notice the new hero and leave it alone.
    engine->Advance(0.1);
    runner().LockPortal(HeroType::Hulk);
    runner().SetHero(HeroType::Hulk);
    // Runs past the second in which the loss would have finished, so a late step would have done
    // its harm by now.
    engine->Advance(1.5);
    ASSERT_TRUE(runner().hero);
    EXPECT_EQ(runner().hero->heroType, HeroType::Hulk);
    EXPECT_FALSE(runner().ghostRenderer->enabled()) << "the loss's late step must not show the ghost";
    EXPECT_FALSE(runner().rigidBody()->isKinematic()) << "the loss's physics reset must not reach Hulk";
    EXPECT_TRUE(runner().isMoving());
    EXPECT_EQ(runner().animator.Get(), runner().hero->animator.Get());
}

TEST_F(PossessionTest, ARivalWinningInTheFrameAPortalIsTakenLeavesAGhostBehind) {
    Start();
    Play();
    runner().LockPortal(HeroType::SuperMan);
    runner().SetHero(HeroType::SuperMan);
    // The same frame: the possession's last step is still pending.
    map().end()->OnTriggerEnter(*rival(1).GetComponent<Collider>());
    engine->Advance(1.5);
    EXPECT_EQ(game().state(), States::Lose);
    EXPECT_FALSE(runner().hero);
    EXPECT_FALSE(runner().hasHero);
    EXPECT_TRUE(runner().ghostRenderer->enabled());
    // The animator must be the ghost's own again, as the hero that lent the runner its animator is
    // gone.
    EXPECT_EQ(runner().animator.Get(), runner().baseAnimator());
}
