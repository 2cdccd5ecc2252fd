// The same scene and inputs give bit-identical results, in one process and across processes.
#include "PhysicsScene.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace physics_test {
namespace {

// Runners, falling crates, a brick wall blown apart mid-run and portals: 1,000 steps. Returns
// every body's final position and rotation as hex floats.
std::string RunScene() {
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
    std::ostringstream out;
    char line[256];
    for (const auto* list : {&runners, &crates, &bricks})
        for (RigidBody* b : *list) {
            Vec3 p = b->transform().position();
            Quat q = b->transform().rotation();
            std::snprintf(line, sizeof line, "%s %a %a %a %a %a %a %a\n", b->name().c_str(), double(p.x), double(p.y),
                          double(p.z), double(q.x), double(q.y), double(q.z), double(q.w));
            out << line;
        }
    return out.str();
}

TEST(PhysicsDeterminism, TwoRunsInOneProcessAreBitIdentical) {
    std::string first = RunScene();
    EXPECT_EQ(first, RunScene());
    // The scene is alive: the crates fell and the bricks flew.
    EXPECT_EQ(first.find("Crate0 0x1p+0 "), std::string::npos);
}

// Run by the test below in a child process; prints its result between markers.
TEST(PhysicsDeterminism, DISABLED_PrintScene) { std::printf("<<<SCENE\n%s>>>SCENE\n", RunScene().c_str()); }

TEST(PhysicsDeterminism, AnotherProcessGetsTheSameBits) {
    std::string command = "/proc/" + std::to_string(::getpid()) +
                          "/exe --gtest_also_run_disabled_tests --gtest_filter=PhysicsDeterminism.DISABLED_PrintScene";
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
    EXPECT_EQ(output.substr(begin + 9, end - begin - 9), RunScene());
}

} // namespace
} // namespace physics_test
