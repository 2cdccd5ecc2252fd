// Hulk at a heavy wall: the smash, the speed it leaves the player with, the blast on the loose
// wall bodies around it and the count on destroy levels.
#include "ContactFixture.h"

#include "engine/platform/Haptics.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuSpecialMapRecord.h"
#include "game/powers/Hulk.h"
#include "game/powers/SuperMan.h"

#include <glm/glm.hpp>

using namespace wisp;

namespace {
// Puts a heavy wall in the runner's way and reads what the smash leaves behind: trace events,
// speed, sounds, vibration and the velocities of nearby bodies. Each test starts a level, begins
// the run and possesses a hero in that order, and blocks and walls placed by hand are positioned
// from where the runner then stands. The smash event comes first and the blast follows a frame
// later, so velocities and wall counts are read only after a few more frames.
class HulkTest : public ContactFixture {};
}  // namespace

TEST_F(HulkTest, TheSmashSetsThePlayersSpeedAndThrowsOnlyTheFreeWallBodiesInReach) {
    for (bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        StartOn(Straight("[]"));
        Play();
        Possess(HeroType::Hulk);
        if (upgraded) runner().UpgradeHero();
        Hero& hulk = *runner().hero;
        haptics->Clear();
        const Vec3 at = runner().transform().position();
        VolumeAhead("BigWall", 0.6f);
        // The two near blocks lie about 1.8 units from the runner's place (1.5 aside, 1 ahead) and
        // the far one about 7.7. The untagged block is only one unit beyond its left neighbour, so
        // its stillness has to come from the tag.
        RigidBody& nearLeft = Block(at + Vec3(-1.5f, 0, 1.0f));
        RigidBody& nearRight = Block(at + Vec3(1.5f, 0, 1.0f));
        RigidBody& untagged = Block(at + Vec3(-1.5f, 0, 2.0f), "Untagged");
        RigidBody& far = Block(at + Vec3(1.8f, 0, 7.5f));
        engine->Step();  // the blocks settle on the track
        ASSERT_TRUE(StepUntil([&] { return TraceHas("\"event\":\"smash\""); }, 1));
        EXPECT_EQ(TraceCount("\"event\":\"smash\",\"runner\":\"Ghost\",\"player\":true"), 1);
        // A plain smash leaves the bare hero speed, without the 1.2 player factor a possession
        // applies; only an upgraded Hulk gets the 2.5 burst.
        EXPECT_FLOAT_EQ(runner().characterSpeed, upgraded ? hulk.speed * 2.5f : hulk.speed);
        EXPECT_EQ(LiveVoices("BreakRock"), 1u);
        ASSERT_EQ(haptics->played().size(), 1u);
        EXPECT_EQ(haptics->played()[0].preset, HapticPreset::MediumImpact);
        EXPECT_TRUE(game().trash->entity().Find("RockExplode"));

        // The blast goes off a frame later.
        engine->RunFrames(3);
        // The wide gap between 0.5 and 0.05 keeps leftover settling motion from passing as a
        // throw.
        EXPECT_GT(glm::length(nearLeft.velocity()), 0.5f);
        EXPECT_GT(glm::length(nearRight.velocity()), 0.5f);
        EXPECT_LT(glm::length(untagged.velocity()), 0.05f) << "not a wall body";
        EXPECT_LT(glm::length(far.velocity()), 0.05f) << "out of reach";

        engine->Advance(1.1);
        EXPECT_FLOAT_EQ(runner().characterSpeed, hulk.speed) << "the burst ends at the plain hero speed";
        Fresh();
    }
}

TEST_F(HulkTest, OnADestroyLevelEverySmashCountsOneWall) {
    StartOn(Straight("[]", R"({"specialMapType": "DESTROY"})"), 0);
    Play();
    MenuSpecialMapRecord& record = *game().menuGame->menuSpecialMapRecord;
    // The counter is compared with its value before the wall, so the test doesn't depend on where
    // it starts.
    const float before = record.timer;
    Possess(HeroType::Hulk);
    const Vec3 at = runner().transform().position();
    VolumeAhead("BigWall", 0.6f);
    // Four loose bodies are in the blast but the count may rise by one only: it goes by smash, not
    // by body thrown.
    for (float x : {-1.5f, -1.0f, 1.0f, 1.5f}) Block(at + Vec3(x, 0, 1.0f));
    ASSERT_TRUE(StepUntil([&] { return TraceHas("\"event\":\"smash\""); }, 1));
    engine->RunFrames(2);
    EXPECT_FLOAT_EQ(record.timer, before + 1);

    // A rival's smash counts as well, but changes no speed and gives no vibration.
    rival(1).LockPortal(HeroType::Hulk);
    rival(1).SetHero(HeroType::Hulk);
    // The rival's possession completes in this step. Its speed has to be read afterwards, or the
    // possession's own change would be taken for the smash's.
    engine->Step();
    const float rivalSpeed = rival(1).characterSpeed;
    haptics->Clear();
    // Called directly, so the rival needs no wall of its own in reach.
    rival(1).hero->GetComponent<Hulk>()->ExplodeWall();
    engine->RunFrames(2);
    EXPECT_FLOAT_EQ(record.timer, before + 2);
    EXPECT_FLOAT_EQ(rival(1).characterSpeed, rivalSpeed);
    EXPECT_TRUE(haptics->played().empty());
    EXPECT_EQ(TraceCount("\"event\":\"smash\",\"runner\":\"AI1\",\"player\":false"), 1);
}

TEST_F(HulkTest, SuperManLeavesAHeavyWallToItsOwnRulesOnARegularLevel) {
    StartOn(Straight("[]"));
    Play();
    Possess(HeroType::SuperMan);
    Entity& heavy = VolumeAhead("BigWall", 0.6f);
    // The rule is asked directly, without letting the bodies touch; false means it did not take
    // the collision over.
    EXPECT_FALSE(runner().IsHulkOnCollision(*heavy.GetComponent<Collider>(), nullptr,
                                            runner().hero->GetComponent<SuperMan>()));
}

TEST_F(HulkTest, AHulkSmashesTheShippedHeavyWallAndRunsOnThrough) {
    StartOn(Straight(R"([{"kind": "bigWall", "name": "Heavy", "at": 7}])"));
    Play();
    Possess(HeroType::Hulk);
    Ref<Hero> hulk = runner().hero;
    const Entity& stones = *map().entity().Find("Objects/Heavy/Stones");
    std::vector<Vec3> before;
    // Positions are kept by child index and compared by the same index below, which holds only
    // while the stones stay children in the same order.
    for (const Entity* stone : stones.children()) before.push_back(stone->transform().position());
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(StepUntil([&] { return TraceHas("\"event\":\"smash\""); }, 3));
    engine->Advance(1.5);
    EXPECT_EQ(TraceCount("\"event\":\"smash\""), 1);
    EXPECT_EQ(runner().hero.Get(), hulk.Get());
    EXPECT_GT(runner().transform().position().z, map().entity().Find("Objects/Heavy")->transform().position().z + 2);
    int moved = 0;
    // Each comparison adds 0 or 1, so this counts stones displaced by more than 0.3 units and
    // ignores slight settling.
    for (size_t i = 0; i < before.size(); ++i)
        moved += glm::length(stones.children()[i]->transform().position() - before[i]) > 0.3f;
    EXPECT_GT(moved, 0) << "the blast throws the loose stones";
}
