// Colliders follow their transforms; colliders below a body belong to it; content sets them.
#include "PhysicsScene.h"

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/physics/DebugShape.h"
#include "engine/physics/MeshCollider.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace physics_test {
namespace {

using Colliders = PhysicsScene;

// Builds small scenes of colliders, advances them with fixed steps and checks what raycasts,
// contact logs, point tests and debug shapes report. Moves, rescaling and reparenting are made on
// the transforms, and a step is run before the physics side is asked about them. Expected
// distances come from the world position minus half the scaled size. The last test loads the same
// components from a template file instead of setting them in code.
TEST_F(Colliders, StaticCollidersFollowMovesOfTheirParents) {
    Entity* platform = Entity::Create("Platform");
    // The position is in world space even under a parent. The gate is a trigger half a unit deep.
    Entity* gate = Box("Gate", {0, 1, 5}, {4, 2, 0.5f}, Motion::Static, true, platform);
    auto* gateLog = gate->AddComponent<ContactLog>();
    Entity* runner = Box("Runner", {0, 1, 0}, {1, 1, 1}, Motion::Kinematic, true);
    Steps(2);
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, math::Forward(), 10, Layers::kAll));
    // A tween moves the parent until the gate sits on the resting runner.
    for (int i = 0; i < 10; ++i) {
        // Ten moves of 0.5 bring the gate from z = 5 to the runner at z = 0. Neither the gate nor
        // the runner is moved directly.
        platform->transform().SetPosition(platform->transform().position() - Vec3(0, 0, 0.5f));
        Steps(1);
    }
    // The two overlap for more than one step, yet the enter is logged once.
    EXPECT_EQ(gateLog->enters, std::vector<std::string>{"Runner"});
    platform->transform().SetPosition({20, 0, 0});
    Steps(1);
    EXPECT_EQ(gateLog->exits, std::vector<std::string>{"Runner"});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 1, 0}, math::Forward(), 10, Layers::kAll, &hit));
    // The gate keeps its offset (0, 1, 5) from the platform, so its centre is at z = 5 and its
    // near face at 5 - 0.25.
    EXPECT_NEAR(hit.point.z, 4.75f, 1e-3f);
    (void)runner;
}

TEST_F(Colliders, ReparentingKeepingLocalValuesMovesTheCollider) {
    Entity* shelf = Entity::Create("Shelf");
    shelf->transform().SetPosition({0, 0, 10});
    Entity* block = Box("Block", {0, 0, 3}, {1, 1, 1});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, math::Forward(), 20, Layers::kAll, &hit));
    // The centre at z = 3 minus half the block's depth.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    block->SetParent(shelf, false); // local (0, 0, 3) under the shelf: world z = 13
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, math::Forward(), 20, Layers::kAll, &hit));
    EXPECT_NEAR(hit.distance, 12.5f, 1e-3f);
    // The shelf held nothing physical before: moving it now still carries the block.
    shelf->transform().SetPosition({0, 0, 5});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, math::Forward(), 20, Layers::kAll, &hit));
    // Shelf at 5 plus local 3 puts the centre at z = 8, and the near face is half a unit closer.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(Colliders, ScaleOfTheEntityAndItsParentsSizesTheShape) {
    Entity* parent = Entity::Create("Parent");
    parent->transform().SetLocalScale({2, 2, 2});
    Entity* e = Box("Scaled", {0, 0, 5}, {1, 1, 1}, Motion::Static, false, parent);
    // Multiplied with the parent's scale this gives 2 x 2 x 6, so the box reaches 3 units either
    // way from its centre.
    e->transform().SetLocalScale({1, 1, 3});
    Entity* ball = Entity::Create("Ball", parent);
    ball->transform().SetPosition({0, 0, -5});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, math::Forward(), 10, Layers::kAll, &hit));
    EXPECT_NEAR(hit.distance, 5 - 3.0f, 1e-3f); // 1 x 2 x 3 deep
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, -math::Forward(), 10, Layers::kAll, &hit));
    // The parent's scale doubles the radius of 0.5 to 1.
    EXPECT_NEAR(hit.distance, 5 - 1.0f, 1e-3f);
    // Rescaled at run time.
    e->transform().SetLocalScale({1, 1, 1});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, math::Forward(), 10, Layers::kAll, &hit));
    // With its own scale back at 1 the parent's 2 remains, so the half depth is 1.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
}

TEST_F(Colliders, ChildCollidersFormTheBodysShape) {
    Ground();
    // A body whose only collider is a child's box, offset below and to the side.
    Entity* body = Entity::Create("Body");
    body->transform().SetPosition({0, 5, 0});
    // The foot sits off to one side, so a body free to rotate would tip over on landing.
    body->AddComponent<RigidBody>()->SetConstraints(FreezeRotation);
    // Static here means no body of its own, which lets the collider attach to the body above it.
    // The foot is one unit below and one to the side of that body.
    Entity* foot = Box("Foot", {1, 4, 0}, {1, 1, 1}, Motion::Static, false, body);
    Entity* head = Entity::Create("Head", body);
    head->transform().SetLocalPosition({0, 2, 0});
    head->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Steps(150);
    EXPECT_EQ(foot->GetComponent<BoxCollider>()->attachedRigidbody(), &Body(body));
    // The foot's centre rests half its height above the ground at 0.5, and the body is one unit
    // higher.
    EXPECT_NEAR(Position(body).y, 1.5f, 0.05f); // the foot rests on the ground
    EXPECT_NEAR(Position(foot).y, 0.5f, 0.05f);
    // Queries name the child collider that was hit.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Position(head) + Vec3(0, 3, 0), -math::Up(), 5, Layers::kAll, &hit));
    // The hit names the sphere on the child, while its rigidbody is the one on the parent.
    EXPECT_EQ(hit.collider.Get(), head->GetComponent<SphereCollider>());
    EXPECT_EQ(hit.rigidbody(), &Body(body));
    // Without its body the foot is static again.
    body->GetComponent<RigidBody>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(foot->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    Vec3 before = Position(foot);
    Steps(20);
    // Compared exactly: a static collider must not drift at all, where one still attached could go
    // on moving.
    EXPECT_EQ(Position(foot), before);
}

TEST_F(Colliders, CapsuleAndConvexMeshShapes) {
    Entity* pill = Entity::Create("Pill");
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    // Direction 2 is the z axis. The height includes both round caps, so the ends lie at z = -2
    // and 2.
    capsule->SetDirection(2);
    capsule->SetHeight(4);
    capsule->SetRadius(0.5f);
    Entity* wedge = Entity::Create("Wedge");
    wedge->transform().SetPosition({0, 0, 10});
    auto* mesh = wedge->AddComponent<MeshCollider>();
    // Six corners of a ramp whose top rises from y = 0 at local z = -1 to y = 1 at local z = 1.
    mesh->SetPoints({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {-1, 1, 1}, {1, 1, 1}});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, math::Forward(), 10, Layers::kAll, &hit));
    EXPECT_NEAR(hit.point.z, -2.0f, 1e-3f); // capsule along z, 4 end to end
    ASSERT_TRUE(Physics::Raycast({0, 5, 9.5f}, -math::Up(), 10, Layers::kAll, &hit));
    EXPECT_EQ(hit.collider.Get(), mesh);
    // At z = 9.5 the ray is at local z = -0.5, where the ramp is 0.25 high. The margin of 0.01 is
    // measured at right angles to the slope of one in two, so straight up it counts sqrt(1 + 0.25)
    // times as much.
    EXPECT_NEAR(hit.point.y, 0.25f + 0.01f * std::sqrt(1.25f), 1e-4f); // the slope, grown by the hull margin
    EXPECT_TRUE(mesh->ContainsPoint({0, 0.2f, 10}));
    // Local z is -0.8, where the ramp is just 0.1 high. The point lies inside the bounding box but
    // outside the hull, so a box test would get this wrong.
    EXPECT_FALSE(mesh->ContainsPoint({0, 0.9f, 9.2f}));
    EXPECT_TRUE(capsule->ContainsPoint({0, 0.4f, 1.6f}));
    // The straight part ends at z = 1.5, so this point is sqrt(0.4² + 0.4²), about 0.57, from the
    // cap's centre and outside the radius of 0.5. At z = 1.6 the distance is about 0.41.
    EXPECT_FALSE(capsule->ContainsPoint({0, 0.4f, 1.9f}));
}

TEST_F(Colliders, TooFewMeshPointsBuildNothing) {
    // Must exist before the points are set, so that the warning is caught whenever it is logged.
    LogCapture log;
    Entity* e = Entity::Create("Flat");
    e->AddComponent<MeshCollider>()->SetPoints({{0, 0, 0}, {1, 0, 0}});
    Steps(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "needs at least four points"));
    EXPECT_FALSE(Physics::Raycast({0.5f, 1, 0}, -math::Up(), 5));
}

TEST_F(Colliders, DebugShapesListEveryColliderInWorldSpace) {
    Entity* ground = Ground();
    Entity* body = Box("Crate", {0, 3, 0}, {1, 2, 1}, Motion::Dynamic);
    Entity* zone = Box("Zone", {5, 1, 0}, {2, 2, 2}, Motion::Static, true);
    zone->transform().SetEulerAngles({0, 90, 0});
    Steps(1);
    std::vector<DebugShape> shapes = world().DebugShapes();
    ASSERT_EQ(shapes.size(), 3u);
    // Matches by entity address; an entity without a shape gives a default one, which the checks
    // below then compare.
    auto find = [&](Entity* e) {
        for (const DebugShape& s : shapes)
            if (&s.collider->entity() == e) return s;
        return DebugShape{};
    };
    EXPECT_EQ(find(ground).motion, DebugShape::Motion::Static);
    EXPECT_EQ(find(ground).halfExtents, Vec3(10, 0.5f, 100));
    EXPECT_EQ(find(body).motion, DebugShape::Motion::Dynamic);
    // One step of falling has already lowered the crate, so the shape shows the simulated position
    // and not the starting one.
    EXPECT_LT(find(body).position.y, 3.0f);
    EXPECT_TRUE(find(zone).trigger);
    EXPECT_LT(math::Angle(find(zone).rotation, math::Euler(0, 90, 0)), 0.01f);
}

TEST_F(Colliders, ContentSetsTheFields) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time from sharing a file.
    fs::path file = fs::temp_directory_path() / ("wisprun-physics-" + std::to_string(::getpid()) + ".template.json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(file) << R"({"name": "Crate", "position": [0, 4, 0], "components": [
        {"type": "RigidBody", "mass": 3, "useGravity": false, "constraints": 112, "isKinematic": false},
        {"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 0.5, 0], "isTrigger": false},
        {"type": "SphereCollider", "radius": 0.25, "isTrigger": true, "enabled": false},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": 0},
        {"type": "MeshCollider", "points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]]}]})";
    ContentErrors errors;
    std::shared_ptr<Template> t = Template::FromFile(file, errors);
    // Removed before the assertion, so a failed load leaves no file behind.
    fs::remove(file);
    ASSERT_TRUE(t) << errors.size();
    Entity* e = Instantiate(*t);
    auto& body = *e->GetComponent<RigidBody>();
    EXPECT_EQ(body.mass(), 3.0f);
    EXPECT_FALSE(body.useGravity());
    EXPECT_EQ(body.constraints(), int(FreezeRotation));
    auto& box = *e->GetComponent<BoxCollider>();
    EXPECT_EQ(box.size(), Vec3(2, 1, 1));
    EXPECT_EQ(box.center(), Vec3(0, 0.5f, 0));
    auto& sphere = *e->GetComponent<SphereCollider>();
    EXPECT_TRUE(sphere.isTrigger());
    EXPECT_FALSE(sphere.enabled());
    EXPECT_EQ(e->GetComponent<CapsuleCollider>()->direction(), 0);
    EXPECT_EQ(e->GetComponent<MeshCollider>()->points().size(), 4u);
    Steps(10);
    EXPECT_EQ(Position(e), Vec3(0, 4, 0)); // no gravity
    RaycastHit hit;
    // At x = 0.9 the ray passes beside the capsule, which ends at 0.75, but still meets the box,
    // which reaches to 1.
    ASSERT_TRUE(Physics::Raycast({0.9f, 10, 0}, -math::Up(), 10, Layers::kAll, &hit));
    // Body at 4, centre raised by 0.5 and half a height of 0.5 put the top at 5.
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f); // the box, raised by its centre
}

} // namespace
} // namespace physics_test
