// The configuration asset: defaults for what a file leaves out, notification records, errors.
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "kit/core/KSConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace wisp;
namespace fs = std::filesystem;

class ConfigAssetTest : public testing::Test {
protected:
    void SetUp() override {
        // The content root is global to the process, so the old one is kept for TearDown to put
        // back; otherwise later tests would load from a deleted folder.
        original = Resources::Root();
        // The process id keeps test processes that run side by side out of each other's folder.
        root = fs::temp_directory_path() / ("ksconfig-" + std::to_string(::getpid()));
        fs::create_directories(root);
        Resources::SetRoot(root);
    }
    void TearDown() override {
        Resources::SetRoot(original);
        fs::remove_all(root);
    }
    // Writes the text as the configuration asset and loads it, giving null when the load is
    // refused. The stream is a temporary that closes at the end of its statement, so the file is
    // complete before it is read. The cache is cleared because a test may call this several times
    // with different text.
    std::shared_ptr<KSConfig> LoadText(const std::string& json) {
        std::ofstream(root / "KSConfigData.asset.json") << json;
        Resources::ClearCache();
        return KSConfig::Create();
    }
    fs::path original, root;
};

TEST_F(ConfigAssetTest, FieldsLeftOutKeepTheirDefaults) {
    auto config = LoadText(R"({"type": "KSConfig", "gameKsId": "g", "ABSamples": ["a"]})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->gameKsId, "g");
    EXPECT_EQ(config->ABSamples, std::vector<std::string>{"a"});
    EXPECT_EQ(KSConfig::VERSION, "2.15.0");
    EXPECT_EQ(config->ABVersion, 1u);
    EXPECT_TRUE(config->ABDebugLog);
    EXPECT_TRUE(config->UseBanners);
    EXPECT_FLOAT_EQ(config->InterstitialInterval, 20);
    EXPECT_FLOAT_EQ(config->firstInterstitialDelay, 300);
    EXPECT_TRUE(config->PauseGameDuringAd);
    EXPECT_TRUE(config->MmpAttribution);
    EXPECT_FALSE(config->SoundEffect);
    EXPECT_EQ(config->activeLogs, KSLogCategories::None);
    EXPECT_TRUE(config->NotifAuthorizationSound);
}

TEST_F(ConfigAssetTest, NotificationRecordsAreReadAndCheckedMemberByMember) {
    auto config = LoadText(R"({"type": "KSConfig", "NotificationsAuto": [
        {"key": "daily", "title": "Back?", "message": "Run!", "minutes": 1440, "repeats": true, "numberBadge": 1}]})");
    ASSERT_TRUE(config);
    ASSERT_EQ(config->NotificationsAuto.size(), 1u);
    const KSConfig::Notification& n = config->NotificationsAuto[0];
    EXPECT_EQ(n.key, "daily");
    EXPECT_EQ(n.message, "Run!");
    EXPECT_EQ(n.minutes, 1440);
    EXPECT_TRUE(n.repeats);
    EXPECT_FALSE(n.optionSound);
    EXPECT_EQ(n.numberBadge, 1);

    LogCapture log;
    // "minute" is not a member of the record, and one unknown name refuses the whole configuration
    // instead of being skipped. The next line does the same with a known member of the wrong type.
    EXPECT_FALSE(LoadText(R"({"type": "KSConfig", "NotificationsAuto": [{"minute": 5}]})"));
    EXPECT_FALSE(LoadText(R"({"type": "KSConfig", "NotificationsAuto": [{"minutes": "soon"}]})"));
}
