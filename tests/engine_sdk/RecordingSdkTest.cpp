// The analytics, attribution and social stand-ins: what they record, in memory and on disk,
// and when their answers arrive.
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalAnalyticsSdk.h"
#include "engine/sdk/LocalAttributionSdk.h"
#include "engine/sdk/LocalSocialSdk.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace wisp;
using Json = nlohmann::ordered_json;

class RecordingSdkTest : public TestFolder {
protected:
    Engine engine;
};

TEST_F(RecordingSdkTest, AnalyticsEventsAreJsonLinesWithOrderedParameters) {
    auto& sdk = static_cast<LocalAnalyticsSdk&>(
        AnalyticsSdk::Install(std::make_unique<LocalAnalyticsSdk>(folder / "analytics.jsonl")));
    sdk.LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                   {"ad_source", std::string("LocalHouseAds")},
                                   {"value", 0.00012},
                                   {"currency", std::string("USD")}});
    sdk.LogEvent("ks_level_finished", {{"level", int64_t(3)}});

    auto lines = JsonLinesRecorder::ReadFile(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // The file read back must equal the records in memory, so either can be used to check a call.
    EXPECT_EQ(lines, sdk.records());
    EXPECT_EQ(lines[0]["call"], "log_event");
    EXPECT_EQ(lines[0]["name"], "ad_impression");
    EXPECT_TRUE(lines[0]["time"].is_number_integer());
    // Comparing the dumped text also checks the order of the parameters, that numbers are not
    // turned into quoted text and that 0.00012 is written in full.
    EXPECT_EQ(lines[0]["parameters"].dump(),
              R"({"ad_platform":"AppLovin","ad_source":"LocalHouseAds","value":0.00012,"currency":"USD"})");
    EXPECT_EQ(lines[1]["parameters"]["level"], 3);
}

// Events sent while collection is off are dropped and not queued, so "lost" does not turn up
// later. Switching collection on is itself recorded, which makes two records with "kept".
TEST_F(RecordingSdkTest, AnalyticsDropsEventsWhileCollectionIsOff) {
    LocalAnalyticsSdk sdk(folder / "analytics.jsonl", false);
    sdk.LogEvent("lost");
    EXPECT_TRUE(sdk.records().empty());
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.LogEvent("kept");
    ASSERT_EQ(sdk.records().size(), 2u);
    EXPECT_EQ(sdk.records()[0]["call"], "set_collection");
    EXPECT_EQ(sdk.records()[1]["name"], "kept");
}

// The callback switches collection on, so the flag shows when it ran: not inside the call but on
// the next frame. The second Step shows that the answer is not repeated.
TEST_F(RecordingSdkTest, DependencyCheckAnswersOnAFollowingFrame) {
    auto& sdk = AnalyticsSdk::Install(std::make_unique<LocalAnalyticsSdk>(folder / "analytics.jsonl", false));
    std::vector<DependencyStatus> answers;
    sdk.CheckAndFixDependencies([&](DependencyStatus status) {
        answers.push_back(status);
        sdk.SetAnalyticsCollectionEnabled(true);
    });
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(sdk.analyticsCollectionEnabled());
    engine.Step();
    EXPECT_EQ(answers, std::vector<DependencyStatus>{DependencyStatus::Available});
    EXPECT_TRUE(sdk.analyticsCollectionEnabled());
    engine.Step();
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(RecordingSdkTest, DefaultStandInsWriteToTheDataFolder) {
    AnalyticsSdk::Get().LogEvent("ks_first_launch");
    AttributionSdk::Get().Start("KEY");
    SocialSdk::Get().Initialize(nullptr, nullptr);
    EXPECT_EQ(JsonLinesRecorder::ReadFile(DataFolder::Path() / "analytics.jsonl").back()["name"], "ks_first_launch");
    EXPECT_EQ(JsonLinesRecorder::ReadFile(DataFolder::Path() / "attribution.jsonl").back()["call"], "start");
    EXPECT_EQ(JsonLinesRecorder::ReadFile(DataFolder::Path() / "social.jsonl").back()["call"], "initialize");
}

// Sends events before Start, while started, after OptOut and after OptIn. The first and third
// leave no trace, but opting out and in are recorded themselves, so the file shows where events
// stopped.
TEST_F(RecordingSdkTest, AttributionRecordsCallsAfterStartAndHonoursOptOut) {
    auto& sdk = static_cast<LocalAttributionSdk&>(
        AttributionSdk::Install(std::make_unique<LocalAttributionSdk>(folder / "attribution.jsonl",
                                                                      LocalAttributionSdk::Settings{})));
    sdk.SendEvent("too_early");
    sdk.Start("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    sdk.SetCustomerUserId("device-1");
    sdk.Connect();
    sdk.SendEvent("20_game_launch");
    sdk.OptOut();
    sdk.SendEvent("dropped");
    sdk.OptIn();
    sdk.SendEvent("10_interstitials_watched");

    std::vector<std::string> calls;
    for (const Json& r : JsonLinesRecorder::ReadFile(folder / "attribution.jsonl")) {
        calls.push_back(r["call"]);
        // Joins an event's name to its call, giving "event:20_game_launch"; records without a name
        // keep the bare call.
        if (r.contains("name")) calls.back().append(":").append(r["name"].get<std::string>());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "customer_user_id", "connect", "event:20_game_launch",
                                               "opt_out", "opt_in", "event:10_interstitials_watched"}));
    EXPECT_EQ(sdk.records()[0]["api_key"], "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_EQ(sdk.records()[1]["id"], "device-1");
}

// Asks twice, before and after Start, and expects one answer: the early request is dropped and not
// kept for later. The checks at 0.4 s and 0.6 s lie either side of the 0.5 s delay.
TEST_F(RecordingSdkTest, DeferredDeepLinkComesFromTheSettingsAfterItsDelay) {
    LocalAttributionSdk::Settings settings;
    settings.deferredDeeplink = {{"ad_network", "organic"}, {"clicked_tenjin_link", "True"}};
    settings.answerSeconds = 0.5;
    auto& sdk = AttributionSdk::Install(std::make_unique<LocalAttributionSdk>(folder / "a.jsonl", settings));
    std::vector<AttributionSdk::DeepLinkData> answers;
    sdk.GetDeferredDeeplink([&](const AttributionSdk::DeepLinkData& d) { answers.push_back(d); });
    EXPECT_TRUE(answers.empty()); // not started
    sdk.Start("KEY");
    sdk.GetDeferredDeeplink([&](const AttributionSdk::DeepLinkData& d) { answers.push_back(d); });
    engine.Advance(0.4);
    EXPECT_TRUE(answers.empty());
    engine.Advance(0.2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], settings.deferredDeeplink);
}

TEST_F(RecordingSdkTest, ShippedAttributionSettingsAnswerAllMembers) {
    LocalAttributionSdk::Settings settings = LocalAttributionSdk::Settings::Load();
    // Only the presence of each key is checked, so the shipped values may change.
    for (const char* key : {"advertising_id", "ad_network", "campaign_id", "campaign_name", "site_id", "referrer",
                            "deferred_deeplink_url", "clicked_tenjin_link", "is_first_session"})
        EXPECT_EQ(settings.deferredDeeplink.count(key), 1u) << key;
}

TEST_F(RecordingSdkTest, AttributionRecordsAdRevenueAndOutlivesNothing) {
    LocalAdSettings adSettings;
    // With no start-up or load time, a few frames are enough for the banner to load and pay.
    adSettings.initializationSeconds = 0;
    adSettings.banner.loadSeconds = 0;
    adSettings.banner.revenueMin = adSettings.banner.revenueMax = 0.0005;
    auto& ads = AdNetwork::Install(std::make_unique<LocalAdNetwork>(adSettings));
    auto& sdk = static_cast<LocalAttributionSdk&>(AttributionSdk::Install(
        std::make_unique<LocalAttributionSdk>(folder / "attribution.jsonl", LocalAttributionSdk::Settings{})));
    sdk.Start("KEY");
    // Subscribes before the banner exists, so that its first impression is heard.
    sdk.SubscribeAdRevenue(ads);
    ads.Initialize();
    engine.Step();
    ads.CreateBanner("banner", BannerPosition::BottomCenter);
    ads.ShowBanner("banner");
    engine.RunFrames(3);
    // One record for start and one for the impression: subscribing is not recorded, and three
    // frames pay the banner only once.
    ASSERT_EQ(sdk.records().size(), 2u);
    const Json& revenue = sdk.records()[1];
    EXPECT_EQ(revenue["call"], "ad_revenue");
    EXPECT_EQ(revenue["format"], "BANNER");
    EXPECT_EQ(revenue["ad_unit"], "banner");
    EXPECT_DOUBLE_EQ(revenue["revenue"].get<double>(), 0.0005);

    // Replacing the attribution SDK leaves the ad network's listeners harmless.
    AttributionSdk::Install(
        std::make_unique<LocalAttributionSdk>(folder / "other.jsonl", LocalAttributionSdk::Settings{}));
    engine.Advance(31);
    EXPECT_TRUE(JsonLinesRecorder::ReadFile(folder / "other.jsonl").empty());
}

// Initialize is recorded at once, but the SDK counts as initialised only from the next frame, when
// the callback runs, and it runs only once. The first ActivateApp comes too early and leaves no
// record, so the file holds a single activate_app.
TEST_F(RecordingSdkTest, SocialInitialisesOnAFollowingFrame) {
    auto& sdk = static_cast<LocalSocialSdk&>(SocialSdk::Install(std::make_unique<LocalSocialSdk>(folder / "s.jsonl")));
    int initialised = 0;
    std::vector<bool> shown;
    sdk.ActivateApp(); // ignored before initialisation
    sdk.Initialize([&] { ++initialised; }, [&](bool gameShown) { shown.push_back(gameShown); });
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_EQ(initialised, 0);
    engine.Step();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(initialised, 1);
    sdk.ActivateApp();
    // Passed to the callback straight away, without a frame in between, and not written to the
    // file.
    sdk.SetGameShown(false);
    sdk.SetGameShown(true);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    engine.Step();
    EXPECT_EQ(initialised, 1);
    std::vector<std::string> calls;
    for (const Json& r : JsonLinesRecorder::ReadFile(folder / "s.jsonl")) calls.push_back(r["call"]);
    EXPECT_EQ(calls, (std::vector<std::string>{"initialize", "activate_app"}));
}

} // namespace
