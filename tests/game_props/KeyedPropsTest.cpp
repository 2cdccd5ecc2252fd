// The keyboard-driven props: the charge's T push, the developer spawner's Space drops and the
// fractured wall's Space shatter.
#include "PropsFixture.h"

#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/hazards/Wall.h"
#include "game/props/DestructableWall.h"
#include "game/props/Explosion.h"
#include "game/props/Test.h"
#include "kit/ads/AdsManager.h"

#include <cmath>

using namespace wisp;

namespace {
class KeyedPropsTest : public PropsFixture {
protected:
    // `name` must be an object of the level already built: the component found on it is
    // dereferenced without a check.
    DestructableWall& FracturedWall(const std::string& name = "Glass") const {
        return *Object(name).GetComponent<DestructableWall>();
    }
    static int KinematicPieces(const DestructableWall& wall) {
        int n = 0;
        // The Ref to a removed piece tests false, so it is tested before it is followed; a missing
        // piece counts as not kinematic.
        for (const Ref<RigidBody>& piece : wall.pieces) n += piece && piece->isKinematic();
        return n;
    }
    static int LivePieces(const DestructableWall& wall) {
        int n = 0;
        for (const Ref<RigidBody>& piece : wall.pieces) n += bool(piece);
        return n;
    }
};

class KeyedPropsAdTest : public KeyedPropsTest {
protected:
    // The quick ads are chosen in the constructor, so they are in place before a test body builds
    // its level.
    KeyedPropsAdTest() { UseQuickAds(); }
};
}  // namespace

TEST_F(KeyedPropsTest, TheChargePushesOnlyLooseWallBodiesInItsRadius) {
    Level(R"([{"kind": "explosionCharge", "name": "Charge", "at": 12, "offset": 2.2},
              {"kind": "wall", "name": "Wall", "at": 14}])");
    const Vec3 charge = Object("Charge").transform().position();
    // As placed, `near` is 2 from the charge, `far` is sqrt(4 + 30.25) = 5.85 and `other` is
    // sqrt(4 + 1) = 2.24. So `far` tests the radius alone, while `other` is well inside it and can
    // only be spared for its tag.
    RigidBody& near = Block(charge + Vec3(-2, 0, 0));
    RigidBody& far = Block(charge + Vec3(-2, 0, -5.5));
    RigidBody& other = Block(charge + Vec3(-2, 0, 1), "Obstacle");
    Wall& wall = *Object("Wall").GetComponentInChildren<Wall>();
    engine->Advance(0.5);  // the blocks settle on the track
    std::vector<Vec3> bricks;
    for (const Ref<Entity>& b : wall.briks) bricks.push_back(b->transform().position());
    // The starting points are read after the settling; otherwise the drop onto the track would be
    // measured as part of the push.
    const Vec3 nearFrom = near.transform().position(), farFrom = far.transform().position(),
               otherFrom = other.transform().position();

    PressKey(Key::T);
    engine->Advance(0.3);
    EXPECT_EQ(PropEvents("Explosion"), 1);
    const Vec3 pushed = near.transform().position() - nearFrom;
    EXPECT_LT(pushed.x, -0.3f) << "away from the charge";
    EXPECT_GT(pushed.y, 0.05f) << "and up";
    EXPECT_LT(glm::distance(far.transform().position(), farFrom), 0.01f) << "outside the radius";
    EXPECT_LT(glm::distance(other.transform().position(), otherFrom), 0.01f) << "not a wall body";
    // The bricks get a much tighter limit than the loose blocks, 0.0001 against 0.01, because an
    // intact wall must not give at all.
    for (size_t i = 0; i < bricks.size(); ++i)
        EXPECT_LT(glm::distance(wall.briks[i]->transform().position(), bricks[i]), 1e-4f) << "an intact wall holds";
    EXPECT_FALSE(wall.exploded());

    // Other keys do nothing.
    PressKey(Key::Space);
    EXPECT_EQ(PropEvents("Explosion"), 1);
}

TEST_F(KeyedPropsTest, EachSpacePressDropsOneTestObjectThatIsGoneFiveSecondsLater) {
    Start();
    Instantiate(*Resources::Load<Template>("Dev/TestSpawner"));
    const auto balls = [&] { return InTrash("TestBall").size(); };
    for (int press = 1; press <= 3; ++press) {
        // The key is worked by hand because PressKey would run a second frame on release, and by
        // then the ball has moved under the trash and begun to fall.
        InputSystem::InjectKeyDown(Key::Space);
        engine->Step();
        InputSystem::InjectKeyUp(Key::Space);
        // Where it was dropped, before it falls: whole numbers in the play volume.
        const std::vector<Entity*> roots = Engine::Get().roots();
        // A ball starts as a root entity, and the newest root is the last in the list. This holds
        // for this one frame only; after the next step it is found through the trash instead.
        Entity* dropped = roots.back();
        ASSERT_EQ(dropped->name(), "TestBall");
        const Vec3 at = dropped->transform().position();
        for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(at[axis], std::round(at[axis]));
        EXPECT_GE(at.x, -20);
        EXPECT_LE(at.x, 19);
        EXPECT_GE(at.y, -15);
        EXPECT_LE(at.y, 14);
        EXPECT_GE(at.z, 0);
        EXPECT_LE(at.z, 29);
        engine->Step();
        EXPECT_EQ(balls(), size_t(press)) << "swept under the trash on its first frame";
        engine->Advance(1);
    }
    // The first went 5 s after its press, the others follow a second apart.
    engine->Advance(2.9);
    // Each round takes 1 s and two frames, so at 60 frames a second the presses are about 1.03 s
    // apart and the balls expire near 5, 6.03 and 7.07 s after the first press. The checks fall
    // near 6, 7 and 8 s, leaving 2, 1 and 0.
    EXPECT_EQ(balls(), 2u);
    engine->Advance(1);
    EXPECT_EQ(balls(), 1u);
    engine->Advance(1);
    EXPECT_EQ(balls(), 0u);
}

TEST_F(KeyedPropsTest, TheFracturedWallShattersOnceOnSpace) {
    Level(R"([{"kind": "fracturedWall", "name": "Glass", "at": 12}])");
    DestructableWall& wall = FracturedWall();
    const size_t count = wall.pieces.size();
    ASSERT_GT(count, 0u);
    EXPECT_EQ(KinematicPieces(wall), int(count));
    EXPECT_TRUE(wall.wallTrigger->enabled());
    EXPECT_FALSE(wall.explosionFX->activeSelf());
    engine->Advance(1);
    EXPECT_EQ(KinematicPieces(wall), int(count)) << "it stands until Space";

    // The capture opens before the shatter and is read at the very end, so it also covers the
    // press made after the pieces are gone, when touching a removed piece could log a warning or
    // an error.
    LogCapture log;
    PressKey(Key::Space);
    EXPECT_EQ(PropEvents("DestructableWall"), 1);
    EXPECT_FALSE(wall.wallTrigger->enabled());
    EXPECT_TRUE(wall.explosionFX->activeSelf());
    EXPECT_EQ(KinematicPieces(wall), 0);
    engine->Advance(0.2);
    int flying = 0;
    // The Refs are followed without a test here: 0.2 s after the shatter all the pieces must still
    // exist.
    for (const Ref<RigidBody>& piece : wall.pieces) flying += glm::length(piece->velocity()) > 1;
    EXPECT_EQ(flying, int(count));

    // Pressed again while the pieces fly, then after they are gone: nothing more happens.
    PressKey(Key::Space);
    EXPECT_EQ(PropEvents("DestructableWall"), 1);
    // Counted from the shatter, 0.2 + 4.6 s and three frames make about 4.85 s, just short of the
    // 5 s limit; the next 0.2 s passes it. The second press therefore neither restarts the removal
    // nor brings it forward.
    engine->Advance(4.6);
    EXPECT_EQ(LivePieces(wall), int(count));
    engine->Advance(0.2);
    EXPECT_EQ(LivePieces(wall), 0) << "pieces are removed 5 s after the shatter";
    PressKey(Key::Space);
    EXPECT_EQ(PropEvents("DestructableWall"), 1);
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

TEST_F(KeyedPropsTest, AnIntactFracturedWallCostsAHeroItsFormAndAShatteredOneDoesNot) {
    for (bool shattered : {false, true}) {
        SCOPED_TRACE(shattered ? "shattered" : "intact");
        StartOn(Straight(R"([{"kind": "fracturedWall", "name": "Glass", "at": 6}])"));
        Play();
        Possess(HeroType::Flash);
        // Space is pressed while the runner is still short of the wall, so `wallTrigger` is
        // already off when it gets there.
        if (shattered) PressKey(Key::Space);
        // Half a unit beyond the wall's position, so z = 6.5 for a wall at 6: the form is checked
        // only once the runner has gone through.
        const float past = Object("Glass").transform().position().z + 0.5f;
        ASSERT_TRUE(StepUntil([&] { return runner().transform().position().z > past; }));
        EXPECT_EQ(bool(runner().hero), shattered);
        Fresh();
    }
}

TEST_F(KeyedPropsAdTest, TheFracturedWallIgnoresSpaceWhileAFullScreenAdShows) {
    Level(R"([{"kind": "fracturedWall", "name": "Glass", "at": 12}])");
    RunUntilAdsReady();
    DestructableWall& wall = FracturedWall();
    ASSERT_TRUE(ads->ShowRewarded([](bool) {}));
    Frame();
    // Asserted before the key press, so that an ad that failed to appear is reported as such and
    // not as a wall that ignored the rule.
    ASSERT_TRUE(KSBehaviour::IsInterstitialOrRewardedVisible());
    PressKey(Key::Space);
    EXPECT_FALSE(wall.exploded());
    CloseAdWhenPossible();
    // The same key on the same wall now works, which shows that the ad alone held back the first
    // press.
    PressKey(Key::Space);
    EXPECT_TRUE(wall.exploded());
}
