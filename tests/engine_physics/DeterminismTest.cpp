// The same scene and inputs give bit-identical results, in one process and across processes.
#include "PhysicsScene.h"

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace physics_test {
namespace {

// Where a body started and where it ended.
struct BodyState {
    std::string name;
    Vec3 start, position;
    Quat rotation;
};

// Every body's final position and rotation as hex floats, one line each.
std::string Bits(const std::vector<BodyState>& bodies) {
    std::ostringstream out;
    char line[256];
    for (const BodyState& b : bodies) {
        std::snprintf(line, sizeof line, "%s %a %a %a %a %a %a %a\n", b.name.c_str(), double(b.position.x),
                      double(b.position.y), double(b.position.z), double(b.rotation.x), double(b.rotation.y),
                      double(b.rotation.z), double(b.rotation.w));
        out << line;
    }
    return out.str();
}

// Runners, falling crates, a brick wall blown apart mid-run and portals: 1,000 steps. Bodies
// come back runners first (the middle one dynamic), then crates, then bricks.
std::vector<BodyState> RunScene() {
    Engine engine;
    auto box = [](const std::string& name, Vec3 at, Vec3 size, bool body, bool kinematic, bool trigger = false) {
        Entity* e = Entity::Create(name);
        e->transform().SetPosition(at);
        if (body) e->AddComponent<RigidBody>()->SetKinematic(kinematic);
        auto* c = e->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return e;
    };
    box("Ground", {0, -0.5f, 0}, {40, 1, 200}, false, false);
    for (int i = 0; i < 5; ++i)
        box("Portal" + std::to_string(i), {0, 1, 8.0f * float(i + 1)}, {8, 2, 1}, false, false, true);
    std::vector<RigidBody*> runners, crates, bricks;
    for (int i = 0; i < 3; ++i) {
        Entity* r = box("Runner" + std::to_string(i), {float(i) * 2 - 2, 0.5f, 0}, {0.6f, 1, 0.6f}, true, i != 1);
        r->GetComponent<RigidBody>()->SetConstraints(FreezeRotation);
        runners.push_back(r->GetComponent<RigidBody>());
    }
    for (int i = 0; i < 20; ++i)
        crates.push_back(box("Crate" + std::to_string(i),
                             {float(i % 5) - 2.0f, 2.0f + float(i / 5), 20.0f + 0.1f * float(i)}, {0.5f, 0.5f, 0.5f},
                             true, false)
                             ->GetComponent<RigidBody>());
    for (int i = 0; i < 12; ++i)
        bricks.push_back(box("Brick" + std::to_string(i),
                             {float(i % 4) * 0.5f - 0.75f, 0.25f + float(i / 4) * 0.5f, 30}, {0.5f, 0.5f, 0.5f}, true,
                             true)
                             ->GetComponent<RigidBody>());
    std::vector<BodyState> bodies;
    for (const auto* list : {&runners, &crates, &bricks})
        for (RigidBody* b : *list) bodies.push_back({b->name(), b->transform().position(), {}, {}});
    for (int step = 0; step < 1000; ++step) {
        for (size_t i = 0; i < runners.size(); ++i) {
            RigidBody* r = runners[i];
            if (step % 100 == 50) r->MoveRotation(r->rotation() * math::Euler(0, i == 0 ? 4.0f : -4.0f, 0));
            r->MovePosition(r->position() + r->rotation() * Vec3(0, 0, 0.05f));
        }
        if (step == 300)
            for (RigidBody* b : bricks) {
                b->SetKinematic(false);
                b->AddExplosionForce(10, {0, 0.5f, 29.5f}, 5, 1, ForceMode::Impulse);
            }
        engine.Step(Time::kFixedDeltaTime);
    }
    size_t k = 0;
    for (const auto* list : {&runners, &crates, &bricks})
        for (RigidBody* b : *list) {
            bodies[k].position = b->transform().position();
            bodies[k++].rotation = b->transform().rotation();
        }
    return bodies;
}

bool Finite(const BodyState& b) {
    for (float v : {b.position.x, b.position.y, b.position.z, b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w})
        if (!std::isfinite(v)) return false;
    return true;
}

TEST(PhysicsDeterminism, TwoRunsInOneProcessAreBitIdentical) {
    std::vector<BodyState> first = RunScene();
    EXPECT_EQ(Bits(first), Bits(RunScene()));
    // Agreeing runs prove little unless the scene lives: every runner made its way down the
    // track, every crate fell to the ground and stayed on it, every brick flew off the wall.
    ASSERT_EQ(first.size(), 35u);
    for (const BodyState& b : first) ASSERT_TRUE(Finite(b)) << b.name;
    for (size_t i = 0; i < 3; ++i) {
        float run = glm::length(first[i].position - first[i].start);
        if (i == 1)
            EXPECT_GT(run, 10.0f) << first[i].name;
        else
            EXPECT_GT(run, 45.0f) << first[i].name; // 50 units along a path that turns
    }
    for (size_t i = 3; i < 23; ++i) {
        EXPECT_LT(first[i].position.y, first[i].start.y - 1.0f) << first[i].name;
        EXPECT_GT(first[i].position.y, 0.0f) << first[i].name;
    }
    for (size_t i = 23; i < 35; ++i) EXPECT_GT(glm::length(first[i].position - first[i].start), 0.5f) << first[i].name;
}

// Set in the fresh process the test below starts: that process prints its result and stops.
const char* kChildProcess = "WISP_PHYSICS_DETERMINISM_CHILD";

TEST(PhysicsDeterminism, AnotherProcessGetsTheSameBits) {
    if (std::getenv(kChildProcess)) {
        std::printf("<<<SCENE\n%s>>>SCENE\n", Bits(RunScene()).c_str());
        return;
    }
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string command = std::string(kChildProcess) + "=1 /proc/" + std::to_string(::getpid()) +
                          "/exe --gtest_brief=1 --gtest_filter=" + test->test_suite_name() + "." + test->name();
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, child)) output.append(buffer, n);
    ASSERT_EQ(::pclose(child), 0) << output;
    size_t begin = output.find("<<<SCENE\n");
    size_t end = output.find(">>>SCENE");
    ASSERT_NE(begin, std::string::npos) << output;
    ASSERT_NE(end, std::string::npos) << output;
    EXPECT_EQ(output.substr(begin + 9, end - begin - 9), Bits(RunScene()));
}

} // namespace
} // namespace physics_test
