// Attribution, social SDK and analytics collection start-up on the SDK stand-ins: providers start
// only once the ad network is ready, the hub's 20th-launch event waits for them, the deferred
// deep link fills the install record, and the buckets of ads shown.
#include "support/KitFixture.h"

#include "engine/log/Log.h"
#include "kit/core/ADataManager.h"
#include "kit/services/AttributionManager.h"
#include "kit/services/MmpManager.h"

using namespace wisp;

namespace {

class AttributionTest : public KitFixture {
protected:
    AttributionTest() { UseQuickAds(); }

    // The call names in the order they were recorded, with an empty name for a record that has
    // none.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const auto& r : attribution->records()) calls.push_back(r.value("call", ""));
        return calls;
    }
    // Counts records that are events with this exact name, so a test can tell a single send from a
    // repeated one.
    int Events(const std::string& name) const {
        int n = 0;
        for (const auto& r : attribution->records()) n += r.value("call", "") == "event" && r.value("name", "") == name;
        return n;
    }
    MmpManager& mmp() { return *hub().mmpManager; }
    AttributionManager& attributionManager() { return *mmp().attributionManager; }
};

TEST_F(AttributionTest, ProvidersStartOnlyOnceTheAdNetworkIsReady) {
    Start();
    // One frame is far shorter than the network's start-up, so the providers must still be off
    // here and their entity inactive.
    Frame();
    EXPECT_FALSE(mmp().IsInit());
    EXPECT_FALSE(attributionManager().entity().activeSelf());
    EXPECT_TRUE(Calls().empty());

    RunUntilAdsReady();
    EXPECT_TRUE(mmp().IsInit());
    EXPECT_TRUE(attributionManager().entity().activeSelf());
    auto calls = Calls();
    // Stops the test before the range below could reach past the end of a shorter list.
    ASSERT_GE(calls.size(), 4u);
    // Only the first four calls are compared, because further records may follow them.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
              (std::vector<std::string>{"start", "customer_user_id", "connect", "deferred_deeplink"}));
    EXPECT_EQ(attribution->records()[0]["api_key"], config->MmpApiKey);
    EXPECT_EQ(attribution->records()[1]["id"], config->deviceKey());

    // Returning to the foreground does not start the SDK again.
    engine->SetApplicationPaused(true);
    // Coming back from a pause must not reach the SDK's start call again, which the count of 1
    // confirms.
    engine->SetApplicationPaused(false);
    Frame();
    calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "start"), 1);
}

TEST_F(AttributionTest, TwentiethLaunchEventWaitsForTheProviders) {
    for (int previousLaunches : {18, 19, 20}) {
        Reinstall();
        // Holds the launches before this one, and Start adds its own: 18, 19 and 20 become
        // launches 19, 20 and 21. Only the middle case may send the event, which shows that it
        // matches the number exactly.
        ks::ADataManager::SetInt(KSDataManager::PLAYER_LAUNCH_COUNT, previousLaunches);
        Start();
        Frame();
        int before = 0;
        for (const auto& r : attribution->records()) before += r.value("name", "") == "20_game_launch";
        RunUntilAdsReady();
        int after = 0;
        for (const auto& r : attribution->records()) after += r.value("name", "") == "20_game_launch";
        EXPECT_EQ(before, 0) << "launch " << previousLaunches + 1;
        EXPECT_EQ(after, previousLaunches + 1 == 20 ? 1 : 0) << "launch " << previousLaunches + 1;
    }
}

TEST_F(AttributionTest, EventsBeforeTheProvidersStartAreDroppedButFlagged) {
    Start();
    Frame();
    // Two rewarded ads reach a milestone while the providers are still off. The event is lost but
    // marked as sent, so it is not sent again once they start.
    hub().dataManager->IncrementRewardedsNb();
    hub().dataManager->IncrementRewardedsNb();
    RunUntilAdsReady();
    EXPECT_EQ(Events("2_rewardeds_watched"), 0);
    EXPECT_TRUE(hub().dataManager->IsMmpEventSent("2_rewardeds_watched"));
    // Three more make five in total. This milestone falls after the providers started, so it does
    // arrive.
    hub().dataManager->IncrementRewardedsNb();
    hub().dataManager->IncrementRewardedsNb();
    hub().dataManager->IncrementRewardedsNb();
    EXPECT_EQ(Events("5_rewardeds_watched"), 1);
}

TEST_F(AttributionTest, WithoutAttributionTheHookStillFiresAndEventsGoNowhere) {
    config->MmpAttribution = false;
    Start();
    int hooks = 0;
    // Added before the network is ready, since the hook fires during the frames that follow.
    hub().OnMmpsInit.Add([&hooks] { ++hooks; });
    RunUntilAdsReady();
    EXPECT_EQ(hooks, 1);
    EXPECT_TRUE(mmp().IsInit());
    // Must be harmless without a provider: the call list stays empty.
    mmp().SendEvent("anything");
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(attributionManager().entity().activeSelf());
}

TEST_F(AttributionTest, DeferredDeepLinkFillsTheInstallRecord) {
    Start();
    Frame();
    struct Case {
        const char* value;
        bool expected;
    };
    // Only the word true counts, in any letter case. All cases write to the same record and the
    // false ones come last, so they also show that an unrecognised value overwrites an earlier
    // true.
    for (const Case c : {Case{"True", true}, Case{"true", true}, Case{"TRUE", true}, Case{"yes", false},
                         Case{"1", false}, Case{"", false}}) {
        attributionManager().DeferredDeeplinkCallback(
            {{"clicked_tenjin_link", c.value}, {"is_first_session", c.value}});
        EXPECT_EQ(attributionManager().attributionData->clicked_tenjin_link, c.expected) << c.value;
        EXPECT_EQ(attributionManager().attributionData->is_first_session, c.expected) << c.value;
    }
    attributionManager().DeferredDeeplinkCallback({{"campaign_name", "spring"}, {"ad_network", "tiktok"}});
    // A second answer is merged into the record instead of replacing it, so the name and network
    // from the first remain next to the new id.
    attributionManager().DeferredDeeplinkCallback({{"campaign_id", "c-7"}});
    const AttributionData& a = *attributionManager().attributionData;
    EXPECT_TRUE(a.is_init);
    EXPECT_EQ(a.campaign_name, "spring") << "absent keys leave members as they were";
    EXPECT_EQ(a.ad_network, "tiktok");
    EXPECT_EQ(a.campaign_id, "c-7");
    // No answer carried this key, so the member still has no value.
    EXPECT_FALSE(a.referrer.has_value());
}

TEST_F(AttributionTest, AdBuckets) {
    Start();
    Frame();
    // Pairs of ads shown and expected bucket, chosen around the steps: 4 is still in bucket 1 and
    // 5 opens bucket 2, while 49 stays in 6 and 50 reaches 7, the highest one tested.
    const std::pair<int, int> inters[] = {{0, 0},  {1, 1},  {4, 1},  {5, 2},  {10, 3}, {14, 3},
                                          {15, 4}, {20, 5}, {25, 6}, {49, 6}, {50, 7}, {200, 7}};
    for (auto [shown, bucket] : inters) {
        ks::ADataManager::SetInt(KSDataManager::INTERSTITIALS_NB, shown);
        EXPECT_EQ(attributionManager().GetInters(), bucket) << shown << " interstitials";
    }
    // These buckets are multiples of 8, so adding an interstitial bucket of 0 to 7 keeps both
    // readable: 10 interstitials and 5 rewarded ads give 3 + 32 = 35.
    const std::pair<int, int> rewards[] = {{0, 0},  {1, 8},   {2, 16},  {3, 24},  {4, 24},
                                           {5, 32}, {10, 40}, {15, 48}, {19, 48}, {20, 56}};
    for (auto [shown, bucket] : rewards) {
        ks::ADataManager::SetInt(KSDataManager::REWARDEDS_NB, shown);
        EXPECT_EQ(attributionManager().GetRewards(), bucket) << shown << " rewarded ads";
    }
}

TEST_F(AttributionTest, SocialSdkStartsOnlyWithAnApplicationId) {
    // Capturing begins before Start so that a warning logged during start-up is not missed.
    LogCapture log;
    Start();
    Run(0.2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Vantor][CONFIG][Social] not init: no social application id"));
    EXPECT_TRUE(social->records().empty());
    Quit();

    // Set between two starts, because the decision to start the SDK is made during start-up.
    config->SocialAppId = "local-social-app";
    Start();
    Run(0.2);
    std::vector<std::string> calls;
    for (const auto& r : social->records()) calls.push_back(r.value("call", ""));
    EXPECT_EQ(calls, (std::vector<std::string>{"initialize", "activate_app"}));
    // When the SDK reports the game as hidden, game time freezes, and it runs again once the game
    // is shown. Each change is checked after a frame.
    social->SetGameShown(false);
    Frame();
    EXPECT_EQ(Time::timeScale(), 0);
    social->SetGameShown(true);
    Frame();
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(AttributionTest, AnalyticsCollectionStartsAfterTheDependencyCheck) {
    // Collection begins switched off, so finding it on later proves that the kit enabled it. It is
    // still off right after Start and comes on within the next 0.1 s.
    analyticsCollecting = false;
    Start();
    EXPECT_FALSE(analytics->analyticsCollectionEnabled());
    Run(0.1);
    EXPECT_TRUE(analytics->analyticsCollectionEnabled());
    EXPECT_EQ(analytics->records()[0]["call"], "check_dependencies");
}

}  // namespace
