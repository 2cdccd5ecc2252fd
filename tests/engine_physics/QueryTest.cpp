// Ray and sphere queries: layer masks, triggers, the collider a query starts in, and order.
#include "PhysicsScene.h"

#include "engine/core/Layers.h"

#include <algorithm>

namespace physics_test {
namespace {

class Queries : public PhysicsScene {
protected:
    static constexpr int kGround = 10;
    // A track on the Ground layer with its top at y = 0, and a kinematic runner standing on it
    // (origin at the feet) with a solid capsule and a trigger volume, both around the origin.
    void SetUp() override {
        track = Ground();
        track->SetLayer(kGround);
        runner = Entity::Create("Runner");
        runner->AddComponent<RigidBody>()->SetKinematic(true);
        auto* capsule = runner->AddComponent<CapsuleCollider>();
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetHeight(2);
        auto* volume = runner->AddComponent<BoxCollider>();
        volume->SetTrigger(true);
        volume->SetSize({1, 2.2f, 1});
        volume->SetCenter({0, 1, 0});
        Steps(1);
    }
    Entity* track = nullptr;
    Entity* runner = nullptr;
};

TEST_F(Queries, GroundProbeHitsTheTrackOnlyThroughItsLayerAndNeverTheRunner) {
    Vec3 origin = Position(runner) + Vec3(0.2f, 0.05f, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, -math::Up(), 0.1f, 1u << kGround, &hit));
    EXPECT_EQ(hit.collider.Get(), track->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 0.05f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // The default query layers hold the track too; the runner around the origin is skipped.
    ASSERT_TRUE(Physics::Raycast(origin, -math::Up(), 0.1f, Physics::kDefaultRaycastLayers, &hit));
    EXPECT_EQ(hit.collider.Get(), track->GetComponent<BoxCollider>());
    // Masked out, the track is not hit, and neither is the runner.
    EXPECT_FALSE(Physics::Raycast(origin, -math::Up(), 0.1f, Layers::kAll & ~(1u << kGround), &hit));
    // Too short to reach the track.
    EXPECT_FALSE(Physics::Raycast(origin, -math::Up(), 0.04f, 1u << kGround));
    // Off the edge of the track there is nothing below.
    EXPECT_FALSE(Physics::Raycast({10.5f, 0.05f, 0}, -math::Up(), 0.1f));
}

// The easy-mode edge guard: a ring of 30 points of radius 0.2 around a runner's feet, each probed
// 0.1 straight down. A runner standing on a track finds it under every point, resting or
// running; near the edge the points past it find nothing.
class GroundProbe : public PhysicsScene, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Ground();
        runner = Entity::Create("Runner");
        runner->AddComponent<RigidBody>()->SetKinematic(true);
        if (GetParam()) {
            auto* capsule = runner->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.3f);
            capsule->SetHeight(1.8f);
            capsule->SetCenter({0, 0.9f, 0}); // its bottom at the feet
        } else {
            auto* box = runner->AddComponent<BoxCollider>();
            box->SetSize({0.6f, 1.8f, 0.6f});
            box->SetCenter({0, 0.9f, 0});
        }
    }
    // Ring points with nothing below them.
    std::vector<int> OffGround() {
        std::vector<int> off;
        for (int i = 0; i < 30; ++i) {
            Vec3 offset = math::Euler(0, 360.0f - float(i) / 30.0f * 360.0f, 0) * math::Forward() * 0.2f;
            if (!Physics::Raycast(Position(runner) + offset, -math::Up(), 0.1f)) off.push_back(i);
        }
        return off;
    }
    Entity* runner = nullptr;
};

TEST_P(GroundProbe, FindsTheTrackUnderARestingAndARunningRunner) {
    Steps(200); // long enough to sleep
    EXPECT_EQ(Position(runner).y, 0.0f);
    EXPECT_TRUE(OffGround().empty());
    for (int i = 0; i < 60; ++i) {
        Body(runner).MovePosition(Body(runner).position() + Vec3(0, 0, 0.13f));
        Steps(1);
        ASSERT_TRUE(OffGround().empty()) << "at z = " << Position(runner).z;
    }
    // At the right edge of the track (x = 10) the points to the right are past it.
    Body(runner).MovePosition(Vec3(9.9f, 0, Position(runner).z));
    Steps(1);
    std::vector<int> off = OffGround();
    ASSERT_FALSE(off.empty());
    for (int i : off) EXPECT_GT(std::sin(glm::radians(360.0f - float(i) * 12.0f)), 0.49f) << i;
}

INSTANTIATE_TEST_SUITE_P(Runners, GroundProbe, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Capsule" : "Box"; });

TEST_F(Queries, StartInsideCollidersAreReportedOnlyWhenAsked) {
    Vec3 origin = Position(runner) + Vec3(0, 0.5f, 0);
    QueryOptions options;
    options.hitStartInside = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, math::Forward(), 5, Layers::kAll, &hit, options));
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.rigidbody(), &Body(runner));
    std::vector<RaycastHit> all = Physics::RaycastAll(origin, -math::Up(), 1, Layers::kAll, options);
    ASSERT_EQ(all.size(), 3u); // capsule and volume at 0, then the track
    EXPECT_EQ(all[2].collider.Get(), track->GetComponent<BoxCollider>());
    options.hitTriggers = false;
    all = Physics::RaycastAll(origin, -math::Up(), 1, Layers::kAll, options);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider.Get(), runner->GetComponent<CapsuleCollider>());
}

TEST_F(Queries, RaycastAllListsEveryHitNearestFirst) {
    Entity* far = Box("Far", {0, 1, 9}, {1, 1, 1});
    Entity* near = Box("Near", {0, 1, 3}, {1, 1, 1}, Motion::Kinematic);
    Entity* middle = Box("Middle", {0, 1, 6}, {1, 1, 1}, Motion::Static, true);
    Steps(1);
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 1, 1}, math::Forward(), 20);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(&hits[0].collider->entity(), near);
    EXPECT_EQ(&hits[1].collider->entity(), middle);
    EXPECT_EQ(&hits[2].collider->entity(), far);
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 7.5f, 1e-3f);
    RaycastHit first;
    ASSERT_TRUE(Physics::Raycast({0, 1, 1}, math::Forward(), 20, Layers::kAll, &first));
    EXPECT_EQ(&first.collider->entity(), near);
    QueryOptions solidOnly;
    solidOnly.hitTriggers = false;
    EXPECT_EQ(Physics::RaycastAll({0, 1, 1}, math::Forward(), 20, Layers::kAll, solidOnly).size(), 2u);
}

TEST_F(Queries, RaysMeetATurnedBoxOnItsFacesAndSkin) {
    // 2 x 2 x 2, centred at (10, 1, 0), turned 45 degrees about the vertical: its corners point
    // along x and z, sqrt(2) from the centre.
    Entity* box = Box("Turned", {10, 1, 0}, {2, 2, 2});
    box->transform().SetRotation(math::AngleAxis(45.0f, math::Up()));
    Steps(1);
    const float r = std::sqrt(2.0f);
    struct Case {
        const char* what;
        Vec3 origin, direction;
        float length;
        bool hits;
        float distance = 0;
        Vec3 normal{0};
    };
    const Case cases[] = {
        {"onto a slanted face", {5, 1, 0.2f}, {1, 0, 0}, 10, true, 5.2f - r, Vec3(-1, 0, 1) / r},
        {"down onto the top", {10, 5, 0.3f}, {0, -1, 0}, 10, true, 3, {0, 1, 0}},
        {"ending short of it", {10, 5, 0.3f}, {0, -1, 0}, 2.9f, false},
        {"past a corner", {11.5f, 1, -5}, {0, 0, 1}, 10, false},
        {"from within its skin", {10, 2 - 0.5f * Collider::kSurfaceTolerance, 0}, {0, -1, 0}, 1, true, 0, {0, 1, 0}},
        {"from well inside", {10, 1, 0}, {0, 1, 0}, 5, false},
        {"leaving from its skin", {10, 2 - 0.5f * Collider::kSurfaceTolerance, 0}, {0, 1, 0}, 1, false},
        {"grazing its top", {5, 2, 0.3f}, {1, 0, 0}, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(c.origin, c.direction, c.length, 1u << 0, &hit), c.hits);
        if (!c.hits) continue;
        EXPECT_EQ(&hit.collider->entity(), box);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_LT(glm::distance(hit.normal, c.normal), 1e-4f);
    }
}

TEST_F(Queries, DisabledCollidersAreNotHit) {
    Entity* wall = Box("Wall", {0, 1, 3}, {2, 2, 0.2f});
    Steps(1);
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, math::Forward(), 5));
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, math::Forward(), 5));
}

// Spheres, boxes and bodies around (0, 5, 0) at known distances from the query centre.
class Overlap : public PhysicsScene {
protected:
    std::vector<std::string> Names(const std::vector<Ref<Collider>>& found) {
        std::vector<std::string> names;
        for (const auto& c : found) names.push_back(c->name());
        return names;
    }
    void Build() {
        auto sphere = [](const char* name, Vec3 at, float radius, Motion motion = Motion::Static) {
            Entity* e = Entity::Create(name);
            e->transform().SetPosition(at);
            if (motion != Motion::Static) {
                e->AddComponent<RigidBody>()->SetKinematic(motion == Motion::Kinematic);
                e->GetComponent<RigidBody>()->SetUseGravity(false);
            }
            e->AddComponent<SphereCollider>()->SetRadius(radius);
        };
        Vec3 c(0, 5, 0);
        sphere("InA", c + Vec3(2, 0, 0), 0.5f);                           // surface at 1.5
        sphere("InB", c + Vec3(0, 0, -2), 0.5f, Motion::Dynamic);         // same distance as InA
        sphere("Touching", c + Vec3(0, 2.9f, 0), 0.5f);                   // surface at 2.4
        sphere("Outside", c + Vec3(-3.1f, 0, 0), 0.5f);                   // surface at 2.6
        Box("BoxIn", c + Vec3(0, 0, 2.9f), {1, 1, 1}, Motion::Kinematic); // face at 2.4
        Box("BoxOut", c + Vec3(2.3f, 0, 2.3f), {1, 1, 1});                // nearest edge at 2.55
        Box("Trigger", c + Vec3(0, -1, 0), {1, 1, 1}, Motion::Static, true);
        Box("Around", c, {0.5f, 0.5f, 0.5f}); // contains the centre
        Steps(1);
    }
};

TEST_F(Overlap, ReturnsExactlyTheCollidersWithinTheRadiusByDistanceThenId) {
    Build();
    std::vector<std::string> names = Names(Physics::OverlapSphere({0, 5, 0}, 2.5f));
    // Centres at equal distance (InA and InB, Touching and BoxIn) go by instance id; ids are
    // negative and fall with each new object, so the later one comes first.
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], "Trigger");
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.begin() + 3), (std::vector<std::string>{"InB", "InA"}));
    EXPECT_EQ(std::vector<std::string>(names.begin() + 3, names.end()),
              (std::vector<std::string>{"BoxIn", "Touching"}));
    QueryOptions options;
    options.hitStartInside = true;
    options.hitTriggers = false;
    names = Names(Physics::OverlapSphere({0, 5, 0}, 2.5f, Layers::kAll, options));
    EXPECT_EQ(names, (std::vector<std::string>{"Around", "InB", "InA", "BoxIn", "Touching"}));
}

TEST_F(Overlap, HonoursTheLayerMask) {
    Build();
    for (const char* name : {"InA", "Touching"})
        for (Entity* e : engine.roots())
            if (e->name() == name) e->SetLayer(4);
    Steps(1);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 5, 0}, 2.5f, 1u << 4)), (std::vector<std::string>{"InA", "Touching"}));
    EXPECT_EQ(Physics::OverlapSphere({0, 5, 0}, 2.5f, Layers::kAll & ~(1u << 4)).size(), 3u);
}

TEST(OverlapOrder, IsTheSameOnEveryRun) {
    auto run = [] {
        Engine engine;
        std::vector<std::string> names;
        for (int i = 0; i < 40; ++i) {
            Entity* e = Entity::Create("B" + std::to_string(i));
            // Several at the same distance, at different angles.
            float angle = float(i % 8) * 0.785398f;
            float distance = 1.0f + float(i / 8);
            e->transform().SetPosition({distance * std::cos(angle), 0, distance * std::sin(angle)});
            e->AddComponent<SphereCollider>()->SetRadius(0.2f);
        }
        for (int k = 0; k < 3; ++k)
            for (const auto& c : Physics::OverlapSphere({0, 0, 0}, 3.5f)) names.push_back(c->name());
        return names;
    };
    std::vector<std::string> first = run();
    EXPECT_EQ(first.size(), 3u * 24u); // the rings at 1, 2 and 3; the one at 4 starts at 3.8
    EXPECT_EQ(first, run());
}

} // namespace
} // namespace physics_test
