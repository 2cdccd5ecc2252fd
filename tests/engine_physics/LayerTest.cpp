// The collision matrix: settings documents, the shipped settings, and layers at run time.
#include "PhysicsScene.h"

#include "engine/content/Resources.h"
#include "engine/core/Layers.h"
#include "engine/log/Log.h"
#include "engine/physics/CollisionMatrix.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace physics_test {
namespace {

// Exercises the layer collision matrix at three levels. Settings JSON goes straight into a
// CollisionMatrix, with LogCapture checking the errors for bad entries; an Engine is started on a
// settings file that does not parse; and the PhysicsScene tests drop crates through the running
// world. Layers are looked up by name, and the resources root is process-wide state that a test
// changing it has to put back.
TEST(CollisionMatrixSettings, IgnorePairsAndWildcards) {
    CollisionMatrix m;
    m.Apply(nlohmann::json::parse(R"({"ignore": [["Ghost", "Ghost"], ["UI", "*"]]})"), "physics.json");
    int ghost = Layers::NameToLayer("Ghost"), ui = Layers::NameToLayer("UI"), hulk = Layers::NameToLayer("Hulk");
    EXPECT_FALSE(m.Meets(ghost, ghost));
    EXPECT_TRUE(m.Meets(ghost, hulk));
    EXPECT_TRUE(m.Meets(ghost, Layers::kDefault));
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        EXPECT_FALSE(m.Meets(ui, layer));
        EXPECT_FALSE(m.Meets(layer, ui)); // symmetric
    }
    // A later Set overrides the wildcard for this one pair; reading it back with the arguments
    // swapped checks that both directions were written.
    m.Set(ui, hulk, true);
    EXPECT_TRUE(m.Meets(hulk, ui));
}

TEST(CollisionMatrixSettings, DefinesLayersAndReportsBrokenEntriesWithTheirPlace) {
    LogCapture log;
    CollisionMatrix m;
    // The first ignore pair names a layer defined in the same document, so layers must be handled
    // before pairs. Good entries surround the bad ones to show that an error skips only its own
    // entry.
    m.Apply(nlohmann::json::parse(R"({"layers": ["PhysicsTestLayer", 3],
                                      "ignore": [["PhysicsTestLayer", "Default"], ["Nowhere", "Default"], "Ghost",
                                                 ["Hulk", "Hulk"]]})"),
            "settings/physics.json");
    int defined = Layers::NameToLayer("PhysicsTestLayer");
    // ASSERT rather than EXPECT, because the index is passed to Meets next.
    ASSERT_GE(defined, 11);
    EXPECT_FALSE(m.Meets(defined, Layers::kDefault));
    EXPECT_FALSE(m.Meets(Layers::NameToLayer("Hulk"), Layers::NameToLayer("Hulk"))); // after the broken ones
    // Places count from zero: /ignore/1/0 is the first name of the second pair.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings/physics.json: /layers/1: expected a layer name"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings/physics.json: /ignore/1/0: unknown layer 'Nowhere'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings/physics.json: /ignore/2: expected a pair of layer names"));
    log.Clear();
    m.Apply(nlohmann::json::array(), "x.json");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "x.json: /: expected an object"));
}

TEST(CollisionMatrixSettings, BrokenSettingsFileIsReportedAndEveryLayerMeets) {
    namespace fs = std::filesystem;
    fs::path previous = Resources::Root();
    fs::path root = fs::temp_directory_path() / ("wisprun-physics-settings-" + std::to_string(::getpid()));
    fs::create_directories(root / "settings");
    // The text ends after a comma with its object still open, so parsing fails. The temporary
    // stream closes at the end of the statement, which puts the file on disk before the engine
    // starts.
    std::ofstream(root / "settings" / "physics.json") << R"({"ignore": [["Ghost", "Ghost"]],)";
    Resources::SetRoot(root);
    {
        // Must exist before the engine, or an error logged during start-up would be missed.
        LogCapture log;
        Engine engine;
        PhysicsWorld& world = PhysicsWorld::Get();
        EXPECT_TRUE(log.Contains(LogLevel::Error, (root / "settings" / "physics.json").string()));
        int ghost = Layers::NameToLayer("Ghost");
        // The Ghost pair before the break is not applied either.
        EXPECT_TRUE(world.GetLayerCollision(ghost, ghost));
    }
    Resources::SetRoot(previous);
    fs::remove_all(root);
}

using Layering = PhysicsScene;

TEST_F(Layering, ShippedSettingsKeepGhostsApartButLetThemMeetTheTrack) {
    int ghost = Layers::NameToLayer("Ghost");
    EXPECT_FALSE(world().GetLayerCollision(ghost, ghost));
    EXPECT_TRUE(world().GetLayerCollision(ghost, Layers::kDefault));
    EXPECT_FALSE(world().GetLayerCollision(Layers::NameToLayer("UI"), Layers::kDefault));
}

TEST_F(Layering, LayersThatDoNotMeetNeitherCollideNorTrigger) {
    int a = Layers::NameToLayer("Water"), b = Layers::NameToLayer("Hulk");
    world().SetLayerCollision(a, b, false);
    Entity* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->SetLayer(a);
    // Spans y 2.5 to 3.5, right in the path of a crate falling from 5.
    Entity* trigger = Box("Zone", {0, 3, 0}, {4, 1, 4}, Motion::Static, true);
    trigger->SetLayer(a);
    auto* zoneLog = trigger->AddComponent<ContactLog>();
    Entity* crate = Box("Crate", {0, 5, 0}, {1, 1, 1}, Motion::Dynamic);
    crate->SetLayer(b);
    Steps(100);
    EXPECT_LT(Position(crate).y, -5.0f); // fell through the floor
    EXPECT_TRUE(zoneLog->enters.empty());
    // Moved to a layer that meets them, a second crate lands and triggers.
    Entity* second = Box("Second", {0, 5, 0}, {1, 1, 1}, Motion::Dynamic);
    second->SetLayer(b);
    // One step on the ignored layer first, so the change below acts on a body already being
    // simulated.
    Steps(1);
    second->SetLayer(Layers::kDefault);
    Steps(100);
    EXPECT_NEAR(Position(second).y, 0.5f, 0.05f);
    // Comparing the whole list also shows that the first crate never entered.
    EXPECT_EQ(zoneLog->enters, std::vector<std::string>{"Second"});
}

TEST_F(Layering, MatrixChangesApplyAtTheNextStep) {
    int a = Layers::NameToLayer("Water");
    Entity* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->SetLayer(a);
    Entity* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, Motion::Dynamic);
    // Lets the crate rest on the floor, so the change has to end an existing contact.
    Steps(20);
    EXPECT_NEAR(Position(crate).y, 0.5f, 0.05f);
    Physics::IgnoreLayerCollision(a, Layers::kDefault);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(a, Layers::kDefault));
    Steps(50);
    EXPECT_LT(Position(crate).y, -1.0f);
}

} // namespace
} // namespace physics_test
