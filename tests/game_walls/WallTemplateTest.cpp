// The shipped walls as built: bricks and stones stand still until something breaks them, what
// blocks whom, and the heavy wall's own wall.
#include "WallFixture.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "game/powers/IronManTrigger.h"

using namespace wisp;

namespace {
// Places the three wall templates on the track and checks how they are built and whether they hold
// still, apart from most hero rules. Positions are copied with Places, time is advanced, and
// LargestMove compares the bricks with the copy. Tests that only look at a wall call Start; those
// in which a runner meets one also call Play.
class WallTemplateTest : public WallFixture {
protected:
    // Pairs bricks with places by index, so the list must not change after the snapshot. One stray
    // brick is enough to fail: moves of 0.01, 0.3 and 0.02 give 0.3. An empty snapshot gives 0.
    static float LargestMove(const Wall& wall, const std::vector<Vec3>& from) {
        float most = 0;
        for (size_t i = 0; i < from.size(); ++i)
            most = std::max(most, glm::distance(wall.briks[i]->transform().position(), from[i]));
        return most;
    }
    static std::vector<Vec3> Places(const Wall& wall) {
        std::vector<Vec3> out;
        for (const Ref<Entity>& b : wall.briks) out.push_back(b->transform().position());
        return out;
    }
};
}  // namespace

TEST_F(WallTemplateTest, EveryWallStandsStillUntilBroken) {
    Start();
    Wall& wall = WallAhead(runner(), "Wall", 8);
    Wall& heavy = WallAhead(runner(), "BigWall", 14);
    Wall& iron = WallAhead(runner(), "IronManWall", 22);
    EXPECT_EQ(wall.briks.size(), 60u);
    std::vector<Vec3> a = Places(wall), b = Places(heavy), c = Places(iron);
    engine->Advance(1.0);
    EXPECT_LT(LargestMove(wall, a), 1e-4f);
    // The loose pieces are simulated from the start and need room to settle; the ordinary wall's
    // kinematic bricks get almost none.
    EXPECT_LT(LargestMove(heavy, b), 0.1f) << "loose stones settle, they do not fall";
    EXPECT_LT(LargestMove(iron, c), 0.1f) << "loose bricks settle, they do not fall";
    // Settled, they stay.
    b = Places(heavy);
    // New snapshots keep the first settling out of the tighter limit: a brick that sank 0.05
    // passed above, and must now stay within 0.01 for 20 seconds.
    c = Places(iron);
    engine->Advance(20.0);
    EXPECT_LT(LargestMove(heavy, b), 0.01f);
    EXPECT_LT(LargestMove(iron, c), 0.01f);
    for (Wall* w : {&wall, &heavy, &iron})
        for (const Ref<Entity>& brick : w->briks) EXPECT_TRUE(brick->CompareTag("Wall"));
}

TEST_F(WallTemplateTest, TheHeavyWallIsAWallInsideABigWallVolumeAndItsStonesStopARunner) {
    Start();
    Play();
    GiveHero(runner(), HeroType::Flash);
    Wall& heavy = WallAhead(runner(), "BigWall", 3);
    // The Wall component sits on a child; the tagged outer volume is its parent.
    Entity& root = *heavy.entity().parent();
    EXPECT_TRUE(root.CompareTag("BigWall"));
    EXPECT_TRUE(root.GetComponent<Collider>()->isTrigger());
    EXPECT_EQ(root.GetComponentInChildren<Wall>(), &heavy) << "a heavy-wall contact finds its wall";
    EXPECT_TRUE(heavy.CompareTag("Wall"));
    for (const Ref<Entity>& stone : heavy.briks) EXPECT_FALSE(stone->GetComponent<RigidBody>()->isKinematic());
    engine->Advance(2.0);
    EXPECT_LT(runner().transform().position().z, root.transform().position().z - 0.5f);
    EXPECT_FALSE(heavy.exploded());
}

TEST_F(WallTemplateTest, AHarleyQueenPunchThrowsTheHeavyWallsStones) {
    Start();
    Play();
    GiveHero(runner(), HeroType::HarleyQueen);
    Wall& heavy = WallAhead(runner(), "BigWall", 3);
    ASSERT_TRUE(RunUntilBroken(heavy));
    engine->Advance(1.5);
    // The stones are judged by their effect: the runner gets past the place where Flash is held up
    // in the test above.
    EXPECT_GT(runner().transform().position().z, heavy.transform().position().z + 0.5f);
}

TEST_F(WallTemplateTest, BricksMeetTheTrackButNoRunner) {
    Start();
    Wall& wall = WallAhead(runner());
    // Read while the wall stands, because breaking it releases the bricks and a released brick
    // changes to the Debris layer.
    const int layer = wall.briks[0]->layer();
    for (const char* runnerLayer : {"Default", "Ghost", "Hulk"})
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(layer, Layers::NameToLayer(runnerLayer))) << runnerLayer;
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(layer, Layers::NameToLayer("Ground")));
    // Broken, they land on the track.
    wall.Explode();
    // Kept short, since the bricks of a burst wall go over the edge and drop below the track soon
    // after.
    engine->Advance(0.3);
    EXPECT_GT(wall.briks[30]->transform().position().y, -0.1f);
}

TEST_F(WallTemplateTest, TheIronManWallsTriggerStandsAheadOfItsWall) {
    Start();
    Wall& wall = WallAhead(runner(), "IronManWall", 10);
    IronManTrigger& trigger = *wall.GetComponentInChildren<IronManTrigger>();
    EXPECT_LT(trigger.transform().position().z, wall.transform().position().z - 3);
    EXPECT_GE(trigger.wall->childCount(), 1);
    // A separate child entity, so the trigger can switch this collider off without switching off
    // the wall.
    EXPECT_EQ(trigger.wallCollider->entity().parent(), &wall.entity());
}
