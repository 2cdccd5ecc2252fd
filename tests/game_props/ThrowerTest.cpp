// The ball thrower: it holds a ball from its first frame, its animation throws it across the
// track and loads the next, and a throw with nothing held does nothing.
#include "PropsFixture.h"

#include "engine/log/Log.h"
#include "engine/physics/RigidBody.h"
#include "game/props/ProjectilesThrower.h"

using namespace wisp;

namespace {
class ThrowerTest : public PropsFixture {
protected:
    static constexpr const char* kThrower =
        R"([{"kind": "ballThrower", "name": "Thrower", "at": 12, "offset": -2.2}])";
    ProjectilesThrower& Thrower() const { return *Object("Thrower").GetComponent<ProjectilesThrower>(); }
    static const std::vector<Entity*>& Held(const ProjectilesThrower& t) {
        return t.projectileSpawnParent->entity().children();
    }
};
}  // namespace

TEST_F(ThrowerTest, TheAnimationThrowsTheHeldBallAcrossTheTrackAndLoadsTheNext) {
    Level(kThrower);
    ProjectilesThrower& thrower = Thrower();
    ASSERT_EQ(Held(thrower).size(), 1u) << "spawned on the first frame";
    Ref<Entity> first = Held(thrower).front();
    RigidBody& body = *first->GetComponent<RigidBody>();
    EXPECT_TRUE(body.isKinematic());
    EXPECT_TRUE(first->CompareTag("Obstacle"));

    ASSERT_TRUE(StepUntil([&] { return PropEvents("ProjectilesThrower") == 1; }, 1.5));
    EXPECT_TRUE(Held(thrower).empty());
    EXPECT_EQ(first->parent(), &game().trash->entity());
    EXPECT_FALSE(body.isKinematic());
    EXPECT_TRUE(body.useGravity());
    engine->Step();
    // Fired along the thrower's +X, across the track.
    EXPECT_GT(body.velocity().x, 4);
    EXPECT_NEAR(body.velocity().z, 0, 0.5);

    ASSERT_TRUE(StepUntil([&] { return !Held(thrower).empty(); }, 1.5)) << "the next ball is loaded";
    EXPECT_EQ(PropEvents("ProjectilesThrower"), 1);
    // The thrown ball crosses the track, stays on it between the rails, and is removed in time.
    engine->Advance(0.5);
    const Vec3 at = first->transform().position();
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, 2.25f);
    EXPECT_GT(at.y, 0);
    ASSERT_TRUE(StepUntil([&] { return !first; }, 4));
    EXPECT_EQ(PropEvents("ProjectilesThrower"), 2);
}

TEST_F(ThrowerTest, ThrowingWithNothingHeldDoesNothing) {
    Level(kThrower);
    ProjectilesThrower& thrower = Thrower();
    thrower.ThrowProjectile();
    ASSERT_TRUE(Held(thrower).empty());
    const size_t trash = game().trash->entity().children().size();
    LogCapture log;
    thrower.ThrowProjectile();
    EXPECT_EQ(game().trash->entity().children().size(), trash);
    EXPECT_EQ(PropEvents("ProjectilesThrower"), 1);
    EXPECT_TRUE(log.Lines().empty());
    thrower.SpawnProjectile();
    thrower.ThrowProjectile();
    EXPECT_EQ(PropEvents("ProjectilesThrower"), 2);
}
