/*
 * Checks that an engine can run frames while an entity keeps its name.
 */
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace wisp;

TEST(Smoke, EngineRuns) {
    Engine engine;
    Entity* e = Entity::Create("a");
    engine.RunFrames(3);
    EXPECT_EQ(e->name(), "a");
}
