// Constraints and run-time switches of a body's flags.
#include "PhysicsScene.h"

namespace physics_test {
namespace {

using Constraints = PhysicsScene;

TEST_F(Constraints, FrozenRotationHoldsWhereAFreeBodyTips) {
    // Two boxes dropped half over the edge of a ledge: the free one tips over, the frozen one
    // keeps its rotation exactly.
    Box("Ledge", {0, 0, 0}, {20, 1, 1});
    Entity* free = Box("Free", {-3, 1.5f, 0.7f}, {1, 1, 1}, Motion::Dynamic);
    Entity* frozen = Box("Frozen", {3, 1.5f, 0.7f}, {1, 1, 1}, Motion::Dynamic);
    Body(frozen).SetConstraints(FreezeRotation);
    Steps(150);
    EXPECT_GT(math::Angle(free->transform().rotation(), math::Identity()), 20.0f);
    EXPECT_EQ(frozen->transform().rotation(), math::Identity());
    EXPECT_EQ(Body(frozen).angularVelocity(), Vec3(0));
}

TEST_F(Constraints, FrozenHeightHoldsUnderGravityAndContacts) {
    Entity* rider = Box("Rider", {0, 2, 0}, {1, 1, 1}, Motion::Dynamic);
    Body(rider).SetConstraints(FreezePositionY | FreezeRotation);
    // A heavy box falls onto it at an angle, knocks it sideways and comes to rest on it.
    Entity* hammer = Box("Hammer", {-0.6f, 4, 0}, {1, 1, 1}, Motion::Dynamic);
    Body(hammer).SetMass(5);
    Body(hammer).SetVelocity({2, -3, 0});
    Steps(100);
    EXPECT_EQ(Position(rider).y, 2.0f);
    EXPECT_GT(Position(rider).x, 0.05f);
    EXPECT_NEAR(Position(hammer).y, 3.0f, 0.05f);
}

TEST_F(Constraints, KinematicBodySwitchedToDynamicFalls) {
    Entity* e = Box("Body", {0, 10, 0}, {1, 1, 1}, Motion::Kinematic);
    Steps(20);
    EXPECT_EQ(Position(e).y, 10.0f);
    Body(e).SetKinematic(false);
    EXPECT_EQ(Position(e).y, 10.0f); // at the next step
    Steps(50);                       // one second
    EXPECT_NEAR(Position(e).y, 10 - 0.5f * 9.81f, 0.15f);
    // And back: it stops where it is.
    Body(e).SetKinematic(true);
    Steps(1);
    float y = Position(e).y;
    Steps(20);
    EXPECT_EQ(Position(e).y, y);
}

TEST_F(Constraints, GravityCanBeSwitchedOffAndOn) {
    Entity* e = Box("Body", {0, 10, 0}, {1, 1, 1}, Motion::Dynamic);
    Body(e).SetUseGravity(false);
    Steps(50);
    EXPECT_EQ(Position(e).y, 10.0f);
    Body(e).SetUseGravity(true);
    Steps(50);
    EXPECT_LT(Position(e).y, 6.0f);
}

TEST_F(Constraints, MassSetsHowMuchAnImpulseMoves) {
    Entity* light = Box("Light", {-2, 5, 0}, {1, 1, 1}, Motion::Dynamic);
    Entity* heavy = Box("Heavy", {2, 5, 0}, {1, 1, 1}, Motion::Dynamic);
    for (Entity* e : {light, heavy}) Body(e).SetUseGravity(false);
    Body(heavy).SetMass(4);
    Steps(1);
    for (Entity* e : {light, heavy}) Body(e).AddForce({0, 0, 8}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(Body(light).velocity().z, 8.0f, 1e-5f);
    EXPECT_NEAR(Body(heavy).velocity().z, 2.0f, 1e-5f);
}

} // namespace
} // namespace physics_test
