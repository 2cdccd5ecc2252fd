// Reading the local ad network's settings file.
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/sdk/LocalAdSettings.h"
#include "engine/sdk/SdkSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using namespace wisp;
namespace fs = std::filesystem;

TEST(LocalAdSettingsTest, ShippedFileIsComplete) {
    std::optional<nlohmann::json> file = LoadSdkSettings("ads");
    ASSERT_TRUE(file.has_value());
    std::string error;
    LocalAdSettings s = LocalAdSettings::FromJson(*file, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(s.configuration.countryCode, file->at("configuration").at("countryCode").get<std::string>());
    EXPECT_EQ(s.networks.size(), file->at("networks").size());
    EXPECT_DOUBLE_EQ(s.rewarded.rewardAfterSeconds, file->at("rewarded").at("rewardAfterSeconds").get<double>());
    // A player can close a rewarded ad early and lose the reward.
    EXPECT_LT(s.rewarded.closeAfterSeconds, s.rewarded.rewardAfterSeconds);
}

// Compares with a default-constructed LocalAdSettings, so a changed default needs no change here.
TEST(LocalAdSettingsTest, MissingMembersKeepTheirDefaults) {
    std::string error;
    LocalAdSettings s =
        LocalAdSettings::FromJson(nlohmann::json::parse(R"({"interstitial": {"fillRate": 0.25}})"), error);
    EXPECT_EQ(error, "");
    EXPECT_DOUBLE_EQ(s.interstitial.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s.interstitial.loadSeconds, LocalAdSettings().interstitial.loadSeconds);
    // Leaving out the list keeps one default network, whereas an explicitly empty list is an error
    // in the cases below.
    EXPECT_EQ(s.networks.size(), 1u);
}

// Pairs each broken document with text its error must contain. Paths include list positions, as in
// networks[0].name. The bounds 0.5 and 0.1 are each valid alone and wrong only together.
TEST(LocalAdSettingsTest, BrokenMembersAreNamed) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"interstitial": {"fillRate": "high"}})", "interstitial.fillRate: expected a number"},
        {R"({"rewarded": {"displayFailureRate": 1.5}})", "rewarded.displayFailureRate: must lie between 0 and 1"},
        {R"({"configuration": {"consentGeography": "EU"}})", "configuration.consentGeography"},
        {R"({"networks": []})", "networks: expected a non-empty list"},
        {R"({"networks": [{"name": 3}]})", "networks[0].name: expected text"},
        {R"({"banner": {"revenueMin": 0.5, "revenueMax": 0.1}})", "banner.revenueMax is below revenueMin"},
        {R"([1, 2])", "not a JSON object"},
    };
    for (const Case& c : cases) {
        std::string error;
        LocalAdSettings::FromJson(nlohmann::json::parse(c.json), error);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
    }
}

// Tries two kinds of failure: JSON that parses but holds a fill rate above 1, and text that is not
// JSON.
TEST(LocalAdSettingsTest, BrokenFileFallsBackToDefaultsWithAnError) {
    fs::path previous = Resources::Root();
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("wisp-ads-" + std::to_string(::getpid()));
    fs::create_directories(root / "settings");
    // The unnamed stream is destroyed at the end of the statement, which writes the file out
    // before Load reads it.
    std::ofstream(root / "settings" / "ads.json") << R"({"interstitial": {"fillRate": 7}})";
    Resources::SetRoot(root);
    LogCapture log;
    LocalAdSettings s = LocalAdSettings::Load();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings/ads.json: interstitial.fillRate"));
    EXPECT_DOUBLE_EQ(s.interstitial.fillRate, LocalAdSettings().interstitial.fillRate);

    std::ofstream(root / "settings" / "ads.json") << "{ not json";
    // Drops the first load's error, so the next check can only be met by the second.
    log.Clear();
    LocalAdSettings::Load();
    // The parser takes the n in column 3 for the start of null and stops at the o in column 4.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ads.json at line 1, column 4: invalid JSON"));
    // The root is shared by the whole process, so later tests would look for their files in the
    // deleted folder.
    Resources::SetRoot(previous);
    fs::remove_all(root);
}

}  // namespace
