// Forces in their four modes and explosions.
#include "PhysicsScene.h"

namespace physics_test {
namespace {

using Forces = PhysicsScene;

struct ModeCase {
    ForceMode mode;
    float expectedSpeed; // a push of 10 on a body of mass 2, one step of 0.02 s
};

class ForceModes : public PhysicsScene, public testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModes, ChangeTheVelocityAsTheirModeSays) {
    Entity* e = Box("Body", {0, 5, 0}, {1, 1, 1}, Motion::Dynamic);
    Body(e).SetUseGravity(false);
    Body(e).SetMass(2);
    Body(e).AddForce({10, 0, 0}, GetParam().mode);
    EXPECT_EQ(Body(e).velocity(), Vec3(0)); // applied by the next step
    Steps(1);
    EXPECT_NEAR(Body(e).velocity().x, GetParam().expectedSpeed, 1e-5f);
    Steps(1);
    EXPECT_NEAR(Body(e).velocity().x, GetParam().expectedSpeed, 1e-5f); // once, not every step
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         testing::Values(ModeCase{ForceMode::Force, 0.1f}, ModeCase{ForceMode::Acceleration, 0.2f},
                                         ModeCase{ForceMode::Impulse, 5.0f},
                                         ModeCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(Forces, ExplosionFallsOffLinearlyToZeroAtTheRadiusAndSparesKinematicBodies) {
    // Free bodies at distance 1, 2, 3 and 4 (the radius) along different directions.
    std::vector<Entity*> free;
    Vec3 centre(0, 10, 0);
    Vec3 directions[] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    for (int i = 0; i < 4; ++i) {
        free.push_back(Box("Free" + std::to_string(i), centre + directions[i] * float(i + 1), {0.2f, 0.2f, 0.2f},
                           Motion::Dynamic));
        Body(free.back()).SetUseGravity(false);
    }
    Entity* held = Box("Held", centre + Vec3(0, 1, 0), {0.2f, 0.2f, 0.2f}, Motion::Kinematic);
    Steps(1);
    for (Entity* e : free) Body(e).AddExplosionForce(10, centre, 4, 0, ForceMode::Impulse);
    Body(held).AddExplosionForce(10, centre, 4, 0, ForceMode::Impulse);
    Steps(1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Vec3 v = Body(free[size_t(i)]).velocity();
        float expected = 10 * (1 - float(i + 1) / 4);
        EXPECT_NEAR(glm::length(v), expected, 1e-4f);
        EXPECT_GE(glm::dot(v, directions[i]), 0.999f * expected); // away from the centre
    }
    EXPECT_EQ(Position(held), centre + Vec3(0, 1, 0));
    EXPECT_EQ(Body(held).velocity(), Vec3(0));
}

TEST_F(Forces, UpwardsModifierLiftsThePush) {
    Entity* e = Box("Brick", {2, 0, 0}, {0.2f, 0.2f, 0.2f}, Motion::Dynamic);
    Body(e).SetUseGravity(false);
    Body(e).AddExplosionForce(10, {0, 0, 0}, 5, 1, ForceMode::VelocityChange);
    Steps(1);
    Vec3 v = Body(e).velocity();
    EXPECT_GT(v.x, 0);
    EXPECT_NEAR(v.y / v.x, 0.5f, 1e-4f); // pushed from one unit below the centre
}

TEST_F(Forces, BricksThrownByAnExplosionComeToRestOnTheGround) {
    Box("Field", {0, -0.5f, 0}, {100, 1, 100});
    // A wall of kinematic bricks released the way a breaking wall does it.
    std::vector<Entity*> bricks;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            bricks.push_back(Box("Brick", {float(col) * 0.5f - 0.75f, 0.25f + float(row) * 0.5f, 10},
                                 {0.5f, 0.5f, 0.5f}, Motion::Kinematic));
    Steps(5);
    Vec3 centre(0, 0.5f, 9.5f);
    for (Entity* brick : bricks) {
        Body(brick).SetKinematic(false);
        Body(brick).AddExplosionForce(10, centre, 5, 1, ForceMode::Impulse);
    }
    Steps(1);
    for (Entity* brick : bricks) EXPECT_GT(Body(brick).velocity().z, 0.5f);
    Steps(500);
    for (Entity* brick : bricks) {
        Vec3 p = Position(brick);
        EXPECT_GT(p.z, 10.0f); // thrown away from the centre
        EXPECT_GT(p.y, 0.2f);  // on the ground, not through it
        EXPECT_LT(p.y, 0.6f);  // lying, not stacked in the air
        EXPECT_TRUE(Body(brick).IsSleeping());
    }
}

TEST_F(Forces, ABodyPutToSleepStaysWhereItIsUntilSomethingReachesIt) {
    Ground();
    // Loose boxes hung in the air: asleep, they do not fall.
    Entity* hung = Box("Hung", {0, 3, 0}, {1, 1, 1}, Motion::Dynamic);
    Entity* pushed = Box("Pushed", {5, 3, 0}, {1, 1, 1}, Motion::Dynamic);
    Body(hung).Sleep();
    Body(pushed).Sleep();
    Steps(50);
    EXPECT_TRUE(Body(hung).IsSleeping());
    EXPECT_EQ(Position(hung), Vec3(0, 3, 0));
    EXPECT_EQ(Body(hung).velocity(), Vec3(0));

    // A push wakes a body at once; so does a box landing on it.
    Body(pushed).AddForce({0, 0, 1}, ForceMode::VelocityChange);
    Entity* dropped = Box("Dropped", {0, 5, 0}, {1, 1, 1}, Motion::Dynamic);
    Steps(100);
    EXPECT_LT(Position(pushed).y, 0.6f);
    EXPECT_LT(Position(hung).y, 1.0f) << "woken by the box that fell on it";
    EXPECT_GT(Position(dropped).y, Position(hung).y);

    // A sleep asked for in the same step as a push does not cancel the push.
    Entity* both = Box("Both", {-5, 3, 0}, {1, 1, 1}, Motion::Dynamic);
    Steps(1);
    Body(both).AddForce({0, 0, 1}, ForceMode::VelocityChange);
    Body(both).Sleep();
    Steps(1);
    EXPECT_GT(Body(both).velocity().z, 0.9f);
}

} // namespace
} // namespace physics_test
