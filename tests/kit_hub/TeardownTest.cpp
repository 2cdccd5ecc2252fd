// BaseManager's teardown hook: per-manager clean-up runs when a manager is destroyed during
// play, never during the teardown at application exit.
#include "engine/core/Engine.h"
#include "kit/core/BaseManager.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {
struct CountingManager : BaseManager {
    int* teardowns = nullptr;
    void OnTeardownNotQuitting() override { ++*teardowns; }
};
}  // namespace

TEST(BaseManagerTest, TeardownHookRunsOnDestructionDuringPlayOnly) {
    int duringPlay = 0, atExit = 0;
    Engine engine;
    Entity* doomed = Entity::Create("Doomed");
    doomed->AddComponent<CountingManager>()->teardowns = &duringPlay;
    Entity::Create("Kept")->AddComponent<CountingManager>()->teardowns = &atExit;
    Destroy(doomed);
    engine.Step();
    EXPECT_EQ(duringPlay, 1);

    engine.Quit();
    EXPECT_EQ(atExit, 0);
}
