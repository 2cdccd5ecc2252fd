// Electro's lightning on built levels: saws and walls in range are disarmed at once, punched,
// and struck `delay` later with a bolt; colliders tagged like them without their component are
// left alone, and whatever lies beyond the range is untouched.
#include "PowersFixture.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/hazards/Wall.h"
#include "game/powers/Electro.h"

#include <glm/glm.hpp>

using namespace wisp;

namespace {
class ElectroTest : public PowersFixture {
protected:
    // The runner stands at the spawn (z = 2) while the level waits at Home.
    Electro& PossessElectro() { return PossessPower<Electro>(HeroType::Electro); }
    static bool Shattered(const Saw& saw) { return !saw.mainSaw->GetComponent<MeshRenderer>()->enabled(); }
    Wall& WallNamed(const std::string& name) const {
        return *map().entity().Find("Objects/" + name)->GetComponentInChildren<Wall>();
    }
    bool Punching() const { return runner().hero->animator->characterAnimator->IsInState("Punch"); }
};
}  // namespace

TEST_F(ElectroTest, ASawInRangeIsDisarmedAtOnceAndStruckDelayAfterThePunch) {
    // From the spawn at 2, with saw colliders reaching 0.25 either side of their centre: the
    // near one's collider is 4.85 away (its centre 5.1), the far one's 5.35.
    StartOn(Straight(R"([{"kind": "saw", "name": "Near", "at": 7.1}, {"kind": "saw", "name": "Far", "at": 7.6}])"));
    Saw& near = SawNamed("Near");
    Saw& far = SawNamed("Far");
    Electro& electro = PossessElectro();
    EXPECT_FLOAT_EQ(electro.range, 5);
    EXPECT_FLOAT_EQ(electro.delay, 0.25f);

    EXPECT_FALSE(near.GetComponent<Collider>()->enabled()) << "disarmed on the possession frame";
    EXPECT_FALSE(Shattered(near));
    const double punch = Time::timeAsDouble();
    engine->Step();
    EXPECT_TRUE(Punching());
    ASSERT_TRUE(StepUntil([&] { return Shattered(near); }, 1));
    EXPECT_NEAR(Time::timeAsDouble() - punch, 0.25, 1.5 / 60);
    EXPECT_EQ(TraceCount("\"event\":\"sawBreak\""), 1);
    EXPECT_EQ(TraceCount("\"event\":\"strike\",\"runner\":\"Ghost\",\"player\":true,\"target\":\"Near\""), 1);
    const std::vector<Entity*> bolts = InTrash("Thunder");
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_LT(glm::length(bolts[0]->transform().position() - near.transform().position()), 1e-4f);
    EXPECT_LT(glm::length(bolts[0]->transform().forward() - math::Up()), 1e-4f) << "rotated -90 about x";

    EXPECT_TRUE(far.GetComponent<Collider>()->enabled());
    EXPECT_FALSE(Shattered(far));
    // Each saw is struck once; the bolt clears itself away.
    engine->Advance(1.5);
    EXPECT_EQ(TraceCount("\"event\":\"strike\""), 1);
    EXPECT_TRUE(InTrash("Thunder").empty());
}

TEST_F(ElectroTest, AWallInRangeBreaksWithOneStrikeAndLetsTheRunnerThrough) {
    StartOn(Straight(R"([{"kind": "wall", "name": "Wall", "at": 6}])"));
    Wall& wall = WallNamed("Wall");
    PossessElectro();
    for (Collider* c : wall.entity().GetComponents<Collider>()) EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(wall.exploded());
    ASSERT_TRUE(StepUntil([&] { return wall.exploded(); }, 1));
    for (const Ref<Entity>& brick : wall.briks) EXPECT_FALSE(brick->GetComponent<RigidBody>()->isKinematic());
    EXPECT_EQ(TraceCount("\"event\":\"wallBreak\",\"runner\":\"Ghost\",\"player\":true"), 1);
    EXPECT_EQ(TraceCount("\"event\":\"strike\""), 1) << "its trigger and its block are one wall";
    EXPECT_EQ(InTrash("Thunder").size(), 1u);

    Play();
    ASSERT_TRUE(StepUntil([&] { return runner().transform().position().z > wall.transform().position().z + 1; }, 4));
    EXPECT_TRUE(runner().hero);
}

TEST_F(ElectroTest, TaggedCollidersWithoutASawOrAWallAreLeftAlone) {
    StartOn(Straight("[]"));
    Entity& obstacle = VolumeAhead("Obstacle", 3);
    Entity& wallTag = VolumeAhead("Wall", 3.5f);
    PossessElectro();
    engine->RunFrames(30);
    EXPECT_TRUE(obstacle.GetComponent<Collider>()->enabled());
    EXPECT_TRUE(wallTag.GetComponent<Collider>()->enabled());
    EXPECT_FALSE(Punching());
    EXPECT_EQ(TraceCount("\"event\":\"strike\""), 0);
}

// A rival's Electro and a model left behind strike too; the bolt then names no runner.
TEST_F(ElectroTest, AModelLeftOnTheTrackStillStrikes) {
    StartOn(Straight(R"([{"kind": "saw", "name": "Saw", "at": 12}])"));
    Saw& saw = SawNamed("Saw");
    Ref<Electro> electro = &PossessElectro();
    runner().HeroToGhost();
    engine->Step();
    ASSERT_EQ(electro->entity().parent(), &game().trash->entity());
    electro->transform().SetPosition(saw.transform().position() - Vec3(0, 0, 4));
    ASSERT_TRUE(StepUntil([&] { return Shattered(saw); }, 1));
    EXPECT_EQ(TraceCount("\"event\":\"strike\",\"runner\":\"\",\"player\":false"), 1);
}
