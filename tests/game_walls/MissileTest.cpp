// Homing missiles: the IronMan trigger in front of a wall, the launch and its holder, the
// arming delay, the blast over every wall around, the self-destruction and the debug keys.
#include "WallFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "game/powers/IronMan.h"
#include "game/powers/IronManTrigger.h"

using namespace wisp;

namespace {
// Missiles are tested in the real scene, either docked on a runner's IronMan model or placed bare
// under the trash. Tests start the game, put a hero or projectile in place, and set it off by
// trigger, key or direct call; they then step the engine and read colliders, velocities and trace
// lines. Launching and arming are separate states: launched() reports the first, while activated
// turns true only on a later step. A missile that hits or times out is destroyed, so tests that
// outlive one watch it through a Ref, which then turns false.
class MissileTest : public WallFixture {
protected:
    // The IronMan model of a runner in IronMan form, after its first frame.
    IronMan& IronManOf(Character& c) {
        IronMan* ironMan = c.hero->GetComponent<IronMan>();
        EXPECT_TRUE(ironMan);
        engine->Step();
        return *ironMan;
    }
    // An upgrade projectile (holder and missile) placed at `at` under the trash, not launched.
    Missile& ProjectileAt(const Vec3& at, const Quat& facing = Quat(1, 0, 0, 0)) {
        Entity* holder = Instantiate(*Resources::Load<Template>("Characters/Projectiles/IronManProjectile"),
                                     &game().trash->entity(), at, facing);
        return *holder->GetComponentInChildren<Missile>();
    }
    // Looks at scene roots alone, so an entity parented under the level or the trash is not found.
    // The first match wins; no match gives null.
    static Entity* Root(const std::string& name) {
        for (Entity* e : Engine::Get().roots())
            if (e->name() == name) return e;
        return nullptr;
    }
    // The offset is in world axes from the wall's origin. Runners come from smaller z, so a
    // negative dz lies on their side: for a wall at z = 10, dz = -0.7 gives z = 9.3.
    static Vec3 WallPoint(const Wall& wall, float dz, float y = 0.5f) {
        return wall.transform().position() + Vec3(0, y, dz);
    }
    // Press and release get a frame each, so the game sees the key go down and come up again, and
    // a second call with the same key counts as a new press.
    void PressKey(Key key) {
        InputSystem::InjectKeyDown(key);
        engine->Step();
        InputSystem::InjectKeyUp(key);
        engine->Step();
    }
};

class MissileAdTest : public MissileTest {
protected:
    // Set in the constructor so that it is in place before the test body calls Start.
    MissileAdTest() { UseQuickAds(); }
};
}  // namespace

TEST_F(MissileTest, AnIronManRivalAtTheIronManTriggerOpensTheWallAndSendsItsMissilesAtTheAimingPoints) {
    Start();
    Play();
    Character& ai = rival(1);
    GiveHero(ai, HeroType::IronMan);
    IronMan& ironMan = IronManOf(ai);
    ASSERT_EQ(ironMan.missles.size(), 2u);
    // The trigger stands about 4 units before the wall, so at 6 units it is still some 2 units
    // ahead and the rival has to run into it.
    Wall& wall = WallAhead(ai, "IronManWall", 6);
    IronManTrigger& trigger = *wall.GetComponentInChildren<IronManTrigger>();
    const Transform& aims = *wall.entity().Find("Aims")->GetComponent<Transform>();
    ASSERT_TRUE(RunUntil([&] { return ironMan.missles[0]->launched(); }));
    // Checked at the moment of launch, before a missile can have hit: it is the trigger that opens
    // the way, not the blast.
    EXPECT_FALSE(Blocking(wall));
    EXPECT_FALSE(trigger.wallCollider->entity().activeSelf());
    for (const Ref<Missile>& missile : ironMan.missles) {
        EXPECT_TRUE(missile->launched());
        EXPECT_EQ(missile->transform().parent()->parent(), game().trash.Get()) << "the holder leaves the runner";
        // Each target is a child of Aims, not the wall's own transform.
        EXPECT_EQ(missile->rocketTarget->parent(), &aims);
    }
    EXPECT_EQ(ai.GetComponentInChildren<Missile>(), nullptr) << "none left docked";
    EXPECT_EQ(TraceCount("\"event\":\"missile\",\"what\":\"launch\",\"runner\":\"" + ai.entity().name() +
                         "\",\"player\":false"),
              2);
    // They hit the wall, which the blasts throw down.
    ASSERT_TRUE(RunUntil([&] { return !ironMan.missles[0] && !ironMan.missles[1]; }, 2));
    engine->Advance(0.2);
    int thrown = 0;
    // Each comparison adds 0 or 1, so this counts the bricks faster than 1 unit per second. The
    // bar below uses integer halving: of 7 bricks more than 3 must move, so at least 4.
    for (const Ref<Entity>& brick : wall.briks) thrown += glm::length(brick->GetComponent<RigidBody>()->velocity()) > 1;
    EXPECT_GT(thrown, int(wall.briks.size()) / 2);
    EXPECT_FALSE(wall.exploded()) << "the missiles open the wall, the wall's own break is not run";
}

TEST_F(MissileTest, AnyoneButIronManAtTheIronManTriggerCausesNothing) {
    for (bool ghost : {true, false}) {
        SCOPED_TRACE(ghost ? "ghost" : "Flash");
        Start();
        Play();
        if (!ghost) GiveHero(runner(), HeroType::Flash);
        Wall& wall = WallAhead(runner(), "IronManWall", 5);
        // The trigger's z, 4 units before the wall. With the wall at z = 10 it is 6, and the
        // runner is followed to 6.5: past the trigger, yet still short of the wall, so only the
        // trigger could have acted.
        const float trigger = wall.transform().position().z - 4;
        ASSERT_TRUE(RunUntil([&] { return runner().transform().position().z > trigger + 0.5f; }));
        EXPECT_TRUE(Blocking(wall));
        EXPECT_TRUE(wall.GetComponentInChildren<IronManTrigger>()->wallCollider->entity().activeSelf());
        Quit();
    }
}

TEST_F(MissileTest, AMissileIsNotLiveInItsFirstHundredthOfASecond) {
    Start();
    Play();
    // Launched inside a wall's trigger, heading out of it: the overlap begins before the missile
    // is armed.
    Wall& early = WallAhead(runner(), "Wall", 10);
    // The half turn about the up axis points the missile from +z to -z, back towards the runner.
    Missile& inside = ProjectileAt(WallPoint(early, -0.7f), math::AngleAxis(180, math::Up()));
    inside.Activate();
    EXPECT_FALSE(inside.activated);
    // A step of 0.02 s is longer than the hundredth of a second of the delay, so a single one arms
    // the missile.
    engine->Step(0.02);
    EXPECT_TRUE(inside.activated);
    // Launched a little before another wall: it arrives armed.
    Wall& late = WallAhead(runner(), "Wall", 20);
    // The fixture takes the trigger volume to begin 1.1 units before a wall, so 1.6 leaves 0.5
    // units to fly first, while the 0.7 above was already inside.
    Missile& before = ProjectileAt(WallPoint(late, -1.6f));
    before.Activate();
    // Taken before time runs on: a hit destroys the missile, and the plain references could not
    // show that.
    Ref<Missile> a(&inside), b(&before);
    engine->Advance(0.5);
    EXPECT_TRUE(a) << "flew through";
    EXPECT_TRUE(Blocking(early));
    EXPECT_FALSE(b) << "destroyed by its hit";
    EXPECT_FALSE(Blocking(late));
}

TEST_F(MissileTest, TheBlastOpensEveryWallInItsRadiusAndPushesOnlyLooseWallBodies) {
    Start();
    Play();
    Wall& near = WallAhead(runner(), "Wall", 10);
    Wall& loose = WallAhead(runner(), "IronManWall", 13);
    Wall& far = WallAhead(runner(), "Wall", 25);
    // Measured from the runner the blast is at 11.5, so the walls at 10 and 13 are each 1.5 away
    // and the one at 25 is 13.5 away. It is set off by hand, without a launch.
    Missile& missile = ProjectileAt(WallPoint(near, 1.5f));
    const Vec3 frozen = near.briks[0]->transform().position();
    missile.Explode();
    engine->Step(0.02);
    EXPECT_FALSE(Blocking(near));
    EXPECT_FALSE(Blocking(loose));
    EXPECT_TRUE(Blocking(far));
    // Exact equality works because an ordinary wall's bricks are kinematic until it breaks, so a
    // push does not move them.
    EXPECT_EQ(near.briks[0]->transform().position(), frozen) << "frozen bricks stay";
    EXPECT_GT(glm::length(loose.briks[0]->GetComponent<RigidBody>()->velocity()), 1.0f);
    Entity* effect = Root("MissileExplosion");
    ASSERT_TRUE(effect) << "at the scene root";
    EXPECT_LT(glm::distance(effect->transform().position(), WallPoint(near, 1.5f)), 1e-4f);
    EXPECT_FALSE(near.exploded());
}

TEST_F(MissileTest, ALaunchedMissileHomesAtMostItsTurnSpeedPerStep) {
    Start();
    Play();
    Missile& missile = ProjectileAt(runner().transform().position() + Vec3(0, 3, 0));
    Entity* target = Entity::Create("Target", &game().trash->entity());
    // The missile faces +z and the target lies along +x, a right angle off its nose, so the turn
    // is held at its limit during the steps measured below.
    target->transform().SetPosition(missile.transform().position() + Vec3(20, 0, 0));
    missile.rocketTarget = &target->transform();
    missile.Activate();
    engine->Step(0.02);
    ASSERT_TRUE(missile.activated);
    for (int i = 0; i < 3; ++i) {
        const Vec3 before = missile.transform().forward();
        engine->Step(0.02);
        // The turn of one 0.02 s step equals turnSpeed itself, so that value is an angle per step
        // and not per second.
        EXPECT_NEAR(math::Angle(before, missile.transform().forward()), missile.turnSpeed, 0.01f);
    }
    engine->Advance(0.5);
    const Vec3 toTarget = target->transform().position() - missile.transform().position();
    EXPECT_LT(math::Angle(missile.transform().forward(), toTarget), 0.5f) << "on course";
    EXPECT_NEAR(glm::length(missile.rocketRgb->velocity()), missile.rocketFlySpeed, 1e-3f);
}

TEST_F(MissileTest, AMissileThatHitsNothingDestroysItsHolderFiveSecondsAfterLaunch) {
    Start();
    Play();
    GiveHero(runner(), HeroType::IronMan);
    IronMan& ironMan = IronManOf(runner());
    Missile& missile = *ironMan.missles[0];
    Ref<Transform> holder = missile.transform().parent();
    // Saved before the launch, which moves the holder to another parent; the world position must
    // survive that.
    const Vec3 at = holder->position();
    missile.Activate();
    EXPECT_EQ(holder->parent(), game().trash.Get());
    EXPECT_LT(glm::distance(holder->position(), at), 1e-5f) << "keeps its place in the world";
    EXPECT_EQ(ironMan.missles[1]->GetComponentInParent<Character>(), &runner()) << "the other stays docked";
    // 4.9 s and then 0.2 s more put one check on each side of the five seconds.
    engine->Advance(4.9);
    EXPECT_TRUE(holder);
    engine->Advance(0.2);
    EXPECT_FALSE(holder);
    EXPECT_FALSE(ironMan.missles[0]);
}

TEST_F(MissileTest, LaunchedHoldersGoWithTheLevel) {
    Start();
    Play();
    GiveHero(runner(), HeroType::IronMan);
    IronMan& ironMan = IronManOf(runner());
    Ref<Transform> holder = ironMan.missles[0]->transform().parent();
    ironMan.missles[0]->Activate();
    Home();
    EXPECT_FALSE(holder);
}

TEST_F(MissileTest, FLaunchesEveryMissileAndGEveryIronMansList) {
    Start();
    Play();
    GiveHero(runner(), HeroType::IronMan);
    GiveHero(rival(2), HeroType::IronMan);
    IronMan& mine = IronManOf(runner());
    // The frame run by IronManOf above was a frame for the rival's model too, so its component can
    // be fetched directly.
    IronMan& theirs = *rival(2).hero->GetComponent<IronMan>();
    PressKey(Key::F);
    for (IronMan* ironMan : {&mine, &theirs})
        for (const Ref<Missile>& missile : ironMan->missles) EXPECT_TRUE(missile && missile->launched());
    // Two models with two missiles each make 4 lines. The count staying at 4 after the next press
    // shows that a launched missile is not launched again.
    EXPECT_EQ(TraceCount("\"what\":\"launch\""), 4);
    // A missile launches once.
    PressKey(Key::F);
    EXPECT_EQ(TraceCount("\"what\":\"launch\""), 4);

    // The missiles above are spent, so G needs a new level and a new model.
    Home();
    Play();
    GiveHero(runner(), HeroType::IronMan);
    IronMan& next = IronManOf(runner());
    PressKey(Key::G);
    for (const Ref<Missile>& missile : next.missles) EXPECT_TRUE(missile->launched());
}

TEST_F(MissileTest, AMissileWithoutATargetSaysSoOnItsFirstFrame) {
    Start();
    Play();
    // Must exist before the projectile's first frame, or the message would go by uncaught.
    LogCapture log;
    ProjectileAt(Vec3(0, 5, 10));
    engine->Step();
    EXPECT_EQ(log.Count("Please set the Rocket Target"), 1);
    GiveHero(runner(), HeroType::IronMan);
    IronManOf(runner());
    // The capture keeps counting, so a total still at 1 means the model's own missiles added no
    // message.
    EXPECT_EQ(log.Count("Please set the Rocket Target"), 1) << "the IronMan model aims its own";
}

TEST_F(MissileAdTest, TheKeysDoNothingWhileAFullScreenAdShows) {
    Start();
    RunUntilAdsReady();
    Play();
    GiveHero(runner(), HeroType::IronMan);
    IronMan& ironMan = IronManOf(runner());
    ASSERT_TRUE(ads->ShowRewarded([](bool) {}));
    Frame();
    ASSERT_TRUE(KSBehaviour::IsInterstitialOrRewardedVisible());
    PressKey(Key::F);
    PressKey(Key::G);
    EXPECT_FALSE(ironMan.missles[0]->launched());
    CloseAdWhenPossible();
    // The same key works once the ad is gone, so it was the ad that held it back before.
    PressKey(Key::G);
    EXPECT_TRUE(ironMan.missles[0]->launched());
}
