// Kinematic and dynamic runners driven by MovePosition and MoveRotation.
#include "PhysicsScene.h"

#include <cmath>

namespace physics_test {
namespace {

using Movement = PhysicsScene;

TEST_F(Movement, KinematicRunnerPassesThroughAWallDynamicOneIsStopped) {
    Ground();
    Box("Wall", {0, 1, 5}, {10, 2, 0.5f}); // front face at z = 4.75
    Entity* kinematic = Box("Kinematic", {-2, 0.5f, 0}, {1, 1, 1}, Motion::Kinematic);
    Entity* dynamic = Box("Dynamic", {2, 0.5f, 0}, {1, 1, 1}, Motion::Dynamic);
    Body(dynamic).SetConstraints(FreezeRotation);

    for (int i = 0; i < 200; ++i) {
        for (Entity* e : {kinematic, dynamic}) Body(e).MovePosition(Body(e).position() + Vec3(0, 0, 0.06f));
        Steps(1);
    }
    EXPECT_NEAR(Position(kinematic).z, 12.0f, 1e-3f);
    EXPECT_NEAR(Position(kinematic).y, 0.5f, 1e-6f);
    // The dynamic box's front face rests against the wall: neither through it nor thrown back.
    EXPECT_LT(Position(dynamic).z, 4.25f + 0.02f);
    EXPECT_GT(Position(dynamic).z, 4.25f - 0.1f);
    EXPECT_NEAR(Position(dynamic).y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(Body(dynamic).velocity()), 0.5f);
}

TEST_F(Movement, DynamicRunnerKeepsTheExactMoveOnFreeGround) {
    Ground();
    Entity* runner = Box("Runner", {0, 0.5f, 0}, {1, 1, 1}, Motion::Dynamic);
    Body(runner).SetConstraints(FreezeRotation);
    Steps(10); // settle on the ground
    float start = Position(runner).z;
    Run(Body(runner), 0.05f, 100);
    // Friction does not eat into a prescribed move.
    EXPECT_NEAR(Position(runner).z - start, 5.0f, 0.01f);
    EXPECT_NEAR(Position(runner).y, 0.5f, 0.05f);
    // The move is not left behind as velocity once it stops.
    Steps(20);
    EXPECT_NEAR(Position(runner).z - start, 5.0f, 0.05f);
}

TEST_F(Movement, MoveRotationTurnsBothKinds) {
    Entity* kinematic = Box("Kinematic", {-2, 3, 0}, {1, 1, 1}, Motion::Kinematic);
    Entity* dynamic = Box("Dynamic", {2, 3, 0}, {1, 1, 1}, Motion::Dynamic);
    Body(dynamic).SetUseGravity(false);
    for (int i = 0; i < 18; ++i) {
        for (Entity* e : {kinematic, dynamic}) Body(e).MoveRotation(Body(e).rotation() * math::Euler(0, 5, 0));
        Steps(1);
    }
    for (Entity* e : {kinematic, dynamic}) {
        SCOPED_TRACE(e->name());
        EXPECT_LT(math::Angle(e->transform().rotation(), math::Euler(0, 90, 0)), 0.01f);
        EXPECT_NEAR(e->transform().forward().x, 1.0f, 1e-4f);
    }
    // Turned, the runner now advances along +x.
    Run(Body(kinematic), 0.1f, 10);
    EXPECT_NEAR(Position(kinematic).x, -1.0f, 1e-4f);
    EXPECT_NEAR(Position(kinematic).z, 0.0f, 1e-4f);
}

TEST_F(Movement, KinematicMoveGivesTheBodyItsVelocityAndPushesDynamicBodies) {
    Ground();
    Entity* pusher = Box("Pusher", {0, 0.5f, 0}, {1, 1, 1}, Motion::Kinematic);
    Entity* crate = Box("Crate", {0, 0.5f, 1.5f}, {1, 1, 1}, Motion::Dynamic);
    Steps(5);
    Run(Body(pusher), 0.04f, 50);
    EXPECT_NEAR(Body(pusher).velocity().z, 2.0f, 1e-3f);
    EXPECT_GT(Position(crate).z, Position(pusher).z + 0.9f); // pushed ahead, not passed through
}

TEST_F(Movement, CodeMovesOfTheTransformReachTheBody) {
    Ground();
    Entity* runner = Box("Runner", {0, 0.5f, 0}, {1, 1, 1}, Motion::Kinematic);
    Steps(150); // left alone, it falls asleep
    EXPECT_TRUE(Body(runner).IsSleeping());
    runner->transform().SetPosition({3, 0.5f, 4}); // as a tween would
    EXPECT_EQ(Body(runner).position(), Vec3(3, 0.5f, 4));
    Run(Body(runner), 0.1f, 10);
    EXPECT_NEAR(Position(runner).z, 5.0f, 1e-4f);
    EXPECT_NEAR(Position(runner).x, 3.0f, 1e-6f);
    // A teleport is not a move: no velocity is left from the jump.
    EXPECT_NEAR(glm::length(Body(runner).velocity()), 5.0f, 1e-3f);
}

TEST_F(Movement, DynamicSphereRunsOnAcrossTheSeamsOfGroundBoxes) {
    // Ground as track builders make curves: short boxes whose tops meet at y = 0, each turned a
    // little against its neighbours and overlapping them at the seams.
    for (int i = 0; i < 60; ++i) {
        Entity* box = Box("Ground" + std::to_string(i), {0, -0.25f, float(i)}, {5, 0.5f, 1.1f});
        box->transform().SetRotation(math::AngleAxis(i % 2 ? 3.0f : -3.0f, math::Up()));
    }
    for (float lane : {-1.5f, -0.4f, 0.0f, 0.7f, 1.6f}) {
        Entity* runner = Entity::Create("Runner");
        runner->transform().SetPosition({lane, 0, 0});
        runner->AddComponent<RigidBody>()->SetConstraints(FreezeRotation);
        auto* sphere = runner->AddComponent<SphereCollider>();
        sphere->SetRadius(0.2f);
        sphere->SetCenter({0, 0.2f, 0});
        Steps(10);  // settles into its resting contact with the ground
        int stalled = 0;
        for (int i = 0; i < 1000 && Position(runner).z < 55; ++i) {
            float z = Position(runner).z;
            Body(runner).MovePosition(Body(runner).position() + Vec3(0, 0, 0.06f));
            Steps(1);
            stalled += Position(runner).z - z < 0.03f;
        }
        EXPECT_EQ(stalled, 0) << "lane " << lane;
        EXPECT_GT(Position(runner).z, 55) << "lane " << lane;
        DestroyImmediate(runner);
    }
}

TEST_F(Movement, DynamicSphereStopsAtAWallAndRunsAlongIt) {
    Ground();
    Box("Wall", {0, 1, 5}, {10, 2, 0.5f});  // front face at z = 4.75
    Entity* runner = Entity::Create("Runner");
    runner->AddComponent<RigidBody>()->SetConstraints(FreezeRotation);
    auto* sphere = runner->AddComponent<SphereCollider>();
    sphere->SetRadius(0.2f);
    sphere->SetCenter({0, 0.2f, 0});
    Steps(10);
    for (int i = 0; i < 120; ++i) {
        Body(runner).MovePosition(Body(runner).position() + Vec3(0, 0, 0.06f));
        Steps(1);
    }
    EXPECT_LT(Position(runner).z, 4.55f + 0.01f);
    EXPECT_GT(Position(runner).z, 4.55f - 0.05f);
    // Pressed against it and heading along it, the runner slides, neither through nor away.
    for (int i = 0; i < 50; ++i) {
        Body(runner).MovePosition(Body(runner).position() + Vec3(0.04f, 0, 0.02f));
        Steps(1);
    }
    EXPECT_NEAR(Position(runner).x, 2.0f, 0.05f);
    EXPECT_LT(Position(runner).z, 4.55f + 0.01f);
    EXPECT_GT(Position(runner).z, 4.55f - 0.05f);
}

TEST_F(Movement, SphereRunnerMeetsATurnedBoxAsSoonAsItTouchesIt) {
    // A unit box turned 45 degrees: its bounds reach over the runner's lane long before its
    // corner does, so for a while the two are paired but apart.
    Ground();
    Entity* gate = Box("Gate", {0.8f, 0.5f, 6}, {1, 1, 1}, Motion::Static, true);
    gate->transform().SetRotation(math::AngleAxis(45.0f, math::Up()));
    Entity* runner = Entity::Create("Runner");
    runner->AddComponent<RigidBody>()->SetConstraints(FreezeRotation);
    auto* sphere = runner->AddComponent<SphereCollider>();
    sphere->SetRadius(0.2f);
    sphere->SetCenter({0, 0.2f, 0});
    auto* log = runner->AddComponent<ContactLog>();
    Steps(10);
    // Bullet rounds the box by its margin (0.04): the sphere's centre, running at x = 0, touches
    // it once it comes within 0.2 + 0.04 of the corner edge of the box shrunk by the margin.
    const float edgeX = 0.8f - 0.46f * std::sqrt(2.0f);
    int touchingFrom = -1, enteredAt = -1;
    for (int i = 0; i < 400 && enteredAt < 0; ++i) {
        Body(runner).MovePosition(Body(runner).position() + Vec3(0, 0, 0.02f));
        Steps(1);
        Vec3 centre = Position(runner) + Vec3(0, 0.2f, 0);
        if (touchingFrom < 0 && std::hypot(edgeX - centre.x, 6 - centre.z) < 0.24f) touchingFrom = i;
        if (!log->enters.empty()) enteredAt = i;
    }
    ASSERT_GE(touchingFrom, 0);
    EXPECT_GE(enteredAt, touchingFrom - 1);
    EXPECT_LE(enteredAt, touchingFrom + 1);
}

} // namespace
} // namespace physics_test
