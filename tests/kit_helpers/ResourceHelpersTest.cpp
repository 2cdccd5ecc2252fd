/*
 * Tests the loaders for numbered series, whole folders and JSON settings against a small resource
 * tree on disk. The fixture writes the tree, points the global resource root at it and turns on
 * load logging, then puts the root back and turns logging off. Most tests compare both the
 * returned assets and the captured log, since missing or broken content is reported there and
 * answered with an empty result or a default object.
 */
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "kit/core/AResourcesManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using ks::AResourcesManager;
using wisp::TextAsset;
namespace fs = std::filesystem;

namespace {
struct Tuning {
    float speed = 1;
    int lanes = 3;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Tuning, speed, lanes)
} // namespace

class ResourceHelpersTest : public testing::Test {
protected:
    void SetUp() override {
        // The root is shared by the whole process, so it is kept here for TearDown to restore.
        _previousRoot = wisp::Resources::Root();
        root = fs::temp_directory_path() / ("wisprun-resources-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an aborted run could otherwise add files to
        // this one.
        fs::remove_all(root);
        Write("Series/Item1.txt", "one");
        Write("Series/Item2.txt", "two");
        // There is no Item3, which gives the series a gap to stop at.
        Write("Series/Item4.txt", "four");
        Write("Tables/fr.json", "{}");
        Write("Tables/en.json", "{}");
        Write("Tuning.json", R"({"speed": 2.5, "lanes": 5})");
        Write("Broken.json", R"({"speed": )");
        wisp::Resources::SetRoot(root);
        AResourcesManager::logResourceLoads = true;
    }
    void TearDown() override {
        AResourcesManager::logResourceLoads = false;
        wisp::Resources::SetRoot(_previousRoot);
        fs::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        // An output stream does not create missing directories and would fail without an
        // exception.
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }

    fs::path root;

private:
    fs::path _previousRoot;
};

TEST_F(ResourceHelpersTest, LoadIteratorStopsAtTheFirstGap) {
    wisp::LogCapture log;
    auto items = AResourcesManager::LoadIterator<TextAsset>("Series/Item", 1);
    // Counting starts at Item1 and ends at the missing Item3, so Item4 is not reached.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->text, "one");
    EXPECT_EQ(items[1]->text, "two");
    EXPECT_TRUE(log.Contains(wisp::LogLevel::Info, "[Vantor - Ressource Loader] [Series/Item] : 2 TextAsset load !"));
    // Reaching the end of a series is not an error.
    EXPECT_FALSE(log.Contains(wisp::LogLevel::Error, ""));

    // Starting on the gap itself gives an empty list, while starting at 4 finds the one item
    // behind it.
    EXPECT_TRUE(AResourcesManager::LoadIterator<TextAsset>("Series/Item", 3).empty());
    EXPECT_EQ(AResourcesManager::LoadIterator<TextAsset>("Series/Item", 4).size(), 1u);
}

TEST_F(ResourceHelpersTest, LoadDictionaryKeysAFolderByName) {
    wisp::LogCapture log;
    auto tables = AResourcesManager::LoadDictionary<TextAsset>("Tables");
    ASSERT_EQ(tables.size(), 2u);
    // The keys are file names without folder or extension.
    EXPECT_TRUE(tables.count("fr") && tables.count("en"));
    EXPECT_TRUE(log.Contains("[Vantor - Ressource Loader] [Tables] : 2 TextAsset load !"));
    EXPECT_TRUE(AResourcesManager::LoadDictionary<TextAsset>("Missing").empty());
}

TEST_F(ResourceHelpersTest, DebugLogOnlyWhenResourceLoggingIsOn) {
    AResourcesManager::logResourceLoads = false;
    wisp::LogCapture log;
    AResourcesManager::LoadDictionary<TextAsset>("Tables");
    AResourcesManager::DebugLog("hello");
    // Covers both calls above: the summary line of the loader and the direct DebugLog are silenced
    // by the same flag.
    EXPECT_EQ(log.Count("[Vantor - Ressource Loader]"), 0);
    AResourcesManager::logResourceLoads = true;
    AResourcesManager::DebugLog("hello");
    EXPECT_TRUE(log.Contains("[Vantor - Ressource Loader] hello"));
}

TEST_F(ResourceHelpersTest, LoadJsonParsesOrFallsBackToTheDefault) {
    Tuning t = AResourcesManager::LoadJson<Tuning>("Tuning");
    EXPECT_EQ(t.speed, 2.5f);
    EXPECT_EQ(t.lanes, 5);

    wisp::LogCapture log;
    Tuning missing = AResourcesManager::LoadJson<Tuning>("Nowhere");
    // 3 is the initial value in Tuning, so the caller gets a default-constructed object.
    EXPECT_EQ(missing.lanes, 3);
    EXPECT_TRUE(log.Contains("[JSON]: Nowhere not found !"));
    // One line in total, so the failed load adds no message of its own to that of LoadJson.
    EXPECT_EQ(log.Lines().size(), 1u);

    Tuning broken = AResourcesManager::LoadJson<Tuning>("Broken");
    EXPECT_EQ(broken.lanes, 3);
    // The parse error is caught and logged as an error; unlike the missing file, this points to
    // content that needs repair.
    EXPECT_TRUE(log.Contains(wisp::LogLevel::Error, "[JSON]: Broken : "));
}

TEST_F(ResourceHelpersTest, LoadAndUnloadUnusedAssets) {
    auto one = AResourcesManager::Load<TextAsset>("Series/Item1");
    ASSERT_TRUE(one);
    // The same pointer comes back, so a repeated load shares the asset instead of reading another
    // copy.
    EXPECT_EQ(AResourcesManager::Load<TextAsset>("Series/Item1"), one);
    // The temporary strong pointer dies with this statement, so afterwards nothing in the test
    // keeps the asset alive.
    std::weak_ptr<TextAsset> unused = AResourcesManager::Load<TextAsset>("Series/Item2");
    AResourcesManager::UnloadUnusedAssets();
    // Only the unreferenced asset goes; one still holds the other, whose text stays readable.
    EXPECT_TRUE(unused.expired());
    EXPECT_EQ(one->text, "one");
}
