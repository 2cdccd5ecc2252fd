// Interstitials end to end on the local ad network: start-up, the arming rule, pacing in real
// time, the first-launch delay, the freeze of game time and music, and that every request
// completes exactly once, also when the ad fails to display or the callback throws.
#include "KitHarness.h"

#include "engine/log/Log.h"

#include <stdexcept>

using namespace wisp;

namespace {

class InterstitialTest : public testing::Test {
protected:
    KitHarness kit;

    // A request whose callback counts its runs.
    bool Request(int& runs, float delay = -1, bool ignoreDelay = false) {
        return kit.ads->ShowInterstitial([&runs] { ++runs; }, delay, ignoreDelay);
    }
    // Starts the kit, waits out the countdown and arms interstitials with a first request.
    void StartArmed() {
        kit.config->InterstitialInterval = 2;
        kit.Start();
        kit.RunUntilAdsReady();
        kit.Run(2);
        int runs = 0;
        ASSERT_FALSE(Request(runs));
        ASSERT_EQ(runs, 1);
    }
};

TEST_F(InterstitialTest, StartUpConfiguresTheNetworkAndCountsDownFromTheInterval) {
    kit.Start();
    EXPECT_EQ(kit.network->userId(), kit.config->deviceKey());
    EXPECT_FALSE(kit.network->verboseLogging());
    EXPECT_EQ(kit.network->extraParameter("disable_all_logs"), "true");
    EXPECT_FALSE(kit.ads->iInterstitial->entity().activeSelf());
    EXPECT_FALSE(kit.network->IsInitialized());
    EXPECT_EQ(kit.ads->delayInterstitial(), 0);

    kit.RunUntilAdsReady();
    EXPECT_TRUE(kit.network->IsReady(AdFormat::Interstitial, kit.config->AndroidInterstitial));
    EXPECT_GT(kit.ads->delayInterstitial(), 19);
    EXPECT_LT(kit.ads->delayInterstitial(), 20);
}

TEST_F(InterstitialTest, VerboseNetworkLogsFollowTheMediationLogFlag) {
    kit.config->activeLogs = KSLogCategories::AdMediation;
    kit.applicationOptions.developerBuild = true;  // store builds clear the log flags
    kit.Start();
    EXPECT_TRUE(kit.network->verboseLogging());
    EXPECT_EQ(kit.network->extraParameter("disable_all_logs"), "false");
}

TEST_F(InterstitialTest, FirstRequestOfTheRunOnlyArmsAndTheSecondShowsAfterTheInterval) {
    kit.Start();
    kit.RunUntilAdsReady();
    int first = 0, early = 0, second = 0;

    kit.Run(21);  // countdown over, an ad is ready
    LogCapture log;
    EXPECT_FALSE(Request(first));
    EXPECT_EQ(first, 1) << "the first request continues the game at once";
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "[Vantor - Ads] Interstitial not shown: the first request of the run only arms"));
    kit.Frame();
    EXPECT_FALSE(kit.network->overlay().fullScreen);

    EXPECT_TRUE(Request(second));
    EXPECT_EQ(second, 0) << "the callback waits for the ad to close";
    kit.Frame();
    EXPECT_TRUE(kit.network->overlay().fullScreen);
    EXPECT_TRUE(kit.ads->IsInterstitialOrRewardedVisible());
    kit.CloseAdWhenPossible();
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(kit.ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(kit.hub->dataManager->GetInterstitialsNb(), 1);

    // The countdown restarted: the next request continues at once.
    EXPECT_GT(kit.ads->delayInterstitial(), 19);
    kit.Run(1);
    EXPECT_FALSE(Request(early));
    EXPECT_EQ(early, 1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Interstitial not shown: the interval between interstitials has 19 s left"));
}

TEST_F(InterstitialTest, NoInterstitialDuringTheFirstIntervalAfterTheSdkIsReady) {
    kit.Start();
    kit.RunUntilAdsReady();
    int arm = 0, tooEarly = 0, onTime = 0;
    EXPECT_FALSE(Request(arm));
    kit.Run(19);
    EXPECT_FALSE(Request(tooEarly));
    EXPECT_EQ(tooEarly, 1);
    kit.Run(1);
    EXPECT_TRUE(Request(onTime));
    EXPECT_EQ(onTime, 0);
}

TEST_F(InterstitialTest, CountdownRunsInRealTimeWhileGameTimeIsFrozen) {
    kit.Start();
    kit.RunUntilAdsReady();
    Time::SetTimeScale(0);
    double gameTime = Time::timeAsDouble();
    kit.Run(10);
    EXPECT_EQ(Time::timeAsDouble(), gameTime);
    EXPECT_NEAR(kit.ads->delayInterstitial(), 9.5, 0.1);
    kit.Run(10);
    EXPECT_LE(kit.ads->delayInterstitial(), 0);
}

TEST_F(InterstitialTest, FullScreenAdFreezesGameTimeAndMusicAndRestoresThem) {
    StartArmed();
    Time::SetTimeScale(0.5f);
    ASSERT_TRUE(kit.MusicPlaying());
    int runs = 0;
    ASSERT_TRUE(Request(runs));
    EXPECT_FALSE(kit.MusicPlaying()) << "music pauses when the show is requested";
    kit.Frame();
    ASSERT_TRUE(kit.ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(Time::timeScale(), 0);
    kit.CloseAdWhenPossible();
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_TRUE(kit.MusicPlaying());
    EXPECT_EQ(runs, 1);
}

TEST_F(InterstitialTest, WithoutPauseDuringAdsTheTimeScaleIsLeftAlone) {
    kit.config->PauseGameDuringAd = false;
    StartArmed();
    int runs = 0;
    ASSERT_TRUE(Request(runs));
    kit.Frame();
    ASSERT_TRUE(kit.ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(Time::timeScale(), 1);
    kit.CloseAdWhenPossible();
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(InterstitialTest, DelayedShowCoversTheScreenAndAsksTheNetworkInGameTime) {
    StartArmed();
    int runs = 0;
    ASSERT_TRUE(Request(runs, 1.5f));
    EXPECT_TRUE(kit.ads->iInterstitial->entity().activeSelf());
    EXPECT_FALSE(kit.MusicPlaying());
    kit.Run(1.4);
    EXPECT_FALSE(kit.network->overlay().fullScreen);
    kit.Run(0.2);
    EXPECT_TRUE(kit.network->overlay().fullScreen);
    kit.CloseAdWhenPossible();
    EXPECT_FALSE(kit.ads->iInterstitial->entity().activeSelf());
    EXPECT_EQ(runs, 1);
}

TEST_F(InterstitialTest, IgnoringTheDelaySkipsOnlyTheCountdown) {
    kit.Start();
    kit.RunUntilAdsReady();
    int first = 0, second = 0;
    EXPECT_FALSE(Request(first, -1, true)) << "the arming rule still holds";
    EXPECT_TRUE(Request(second, -1, true));
    EXPECT_EQ(second, 0);
}

TEST_F(InterstitialTest, RequestWhileOneIsPendingContinuesAtOnceAndKeepsTheFirstCallback) {
    StartArmed();
    int pending = 0, other = 0;
    ASSERT_TRUE(Request(pending, 1.0f));
    EXPECT_FALSE(Request(other));
    EXPECT_EQ(other, 1);
    kit.Run(1.1);
    kit.CloseAdWhenPossible();
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(other, 1);
}

TEST_F(InterstitialTest, DisplayFailureCompletesTheRequest) {
    kit.adSettings.interstitial.displayFailureRate = 1;
    StartArmed();
    int runs = 0;
    ASSERT_TRUE(Request(runs, 0.5f));
    EXPECT_TRUE(kit.ads->iInterstitial->entity().activeSelf());
    EXPECT_FALSE(kit.MusicPlaying());
    kit.Run(1);
    EXPECT_EQ(runs, 1) << "the caller must not wait for an ad that never shows";
    EXPECT_TRUE(kit.MusicPlaying());
    EXPECT_FALSE(kit.ads->iInterstitial->entity().activeSelf());
    EXPECT_FALSE(kit.ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(kit.hub->dataManager->GetInterstitialsNb(), 0);
    kit.Run(5);
    EXPECT_EQ(runs, 1);
    // A new ad was loaded at once, so the next request is accepted again.
    EXPECT_TRUE(kit.network->IsReady(AdFormat::Interstitial, kit.config->AndroidInterstitial));
    int next = 0;
    EXPECT_TRUE(Request(next));
}

TEST_F(InterstitialTest, RequestRefusedByTheNetworkDuringARewardedAdKeepsTheMusicPaused) {
    StartArmed();
    ASSERT_TRUE(kit.ads->ShowRewarded([](bool) {}));
    kit.Frame();
    ASSERT_TRUE(kit.ads->IsInterstitialOrRewardedVisible());
    int runs = 0;
    ASSERT_TRUE(Request(runs)) << "the network still has an interstitial ready";
    kit.Run(0.1);
    EXPECT_EQ(runs, 1) << "another ad is on screen: this one fails to display";
    EXPECT_FALSE(kit.MusicPlaying()) << "the rewarded ad is still on screen";
    kit.CloseAdWhenPossible();
    EXPECT_TRUE(kit.MusicPlaying());
}

TEST_F(InterstitialTest, ThrowingEndCallbackIsLoggedAndTheStateStillRestored) {
    StartArmed();
    LogCapture log;
    ASSERT_TRUE(kit.ads->ShowInterstitial([] { throw std::runtime_error("menu is gone"); }));
    kit.Frame();
    kit.CloseAdWhenPossible();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Vantor - Ads] Error during interstitial end callback: menu is gone"));
    EXPECT_FALSE(kit.ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(kit.MusicPlaying());
    EXPECT_NEAR(kit.ads->delayInterstitial(), 2, 0.05) << "the countdown restarted";
}

TEST_F(InterstitialTest, NegativeIntervalDisablesInterstitialsButNotTheOtherFormats) {
    kit.config->InterstitialInterval = -1;
    kit.Start();
    kit.RunUntilAdsReady();
    int first = 0, second = 0;
    EXPECT_FALSE(Request(first));
    kit.Run(30);
    EXPECT_FALSE(Request(second));
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(kit.network->IsReady(AdFormat::Interstitial, kit.config->AndroidInterstitial));
    EXPECT_TRUE(kit.ads->IsRewardedAdReady());
    EXPECT_TRUE(kit.network->overlay().banner);
}

TEST_F(InterstitialTest, WithoutAnyAdUnitNothingStarts) {
    kit.config->AndroidInterstitial = kit.config->AndroidRewarded = kit.config->AndroidBanner = "";
    LogCapture log;
    kit.Start();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Vantor][CONFIG][Ads] not init"));
    kit.Run(5);
    EXPECT_FALSE(kit.network->IsInitialized());
    int runs = 0;
    bool rewarded = true;
    EXPECT_FALSE(Request(runs));
    EXPECT_FALSE(Request(runs));
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(kit.ads->ShowRewarded([&](bool r) { rewarded = r; }));
    EXPECT_FALSE(rewarded);
}

TEST_F(InterstitialTest, FirstLaunchDelayAppliesUntilTheFirstInterstitial) {
    kit.config->useCustomFirstInterDelay = true;
    kit.config->firstInterstitialDelay = 300;
    kit.Start();
    kit.RunUntilAdsReady();
    EXPECT_GT(kit.ads->delayInterstitial(), 299);
    int arm = 0, shown = 0;
    EXPECT_FALSE(Request(arm));
    kit.Run(300);
    ASSERT_TRUE(Request(shown));
    kit.Frame();
    kit.CloseAdWhenPossible();
    EXPECT_EQ(shown, 1);
    EXPECT_NEAR(kit.ads->delayInterstitial(), 20, 0.05) << "the regular interval from now on";
}

TEST_F(InterstitialTest, FirstLaunchDelayIsNotUsedOnLaterLaunches) {
    kit.config->useCustomFirstInterDelay = true;
    kit.Start();
    kit.Frame();
    kit.Restart();
    kit.RunUntilAdsReady();
    EXPECT_LT(kit.ads->delayInterstitial(), 20);
    EXPECT_GT(kit.ads->delayInterstitial(), 19);
}

// Which delay applies, by launch, history, configuration and overrides.
TEST_F(InterstitialTest, DelayChoiceTable) {
    using O = AdsManager::BooleanOverride;
    struct Case {
        int launches;
        int interstitialsShown;
        bool configured;
        float firstDelay;
        O useOverride;
        float firstDelayOverride;
        float intervalOverride;
        float expected;
    };
    const Case cases[] = {
        {1, 0, true, 300, O::NoOverride, -1, -1, 300},
        {1, 0, true, 300, O::False, -1, -1, 300},  // False does not switch a configured true off
        {1, 0, false, 300, O::True, -1, -1, 300},
        {1, 0, false, 300, O::NoOverride, -1, -1, 20},
        {1, 0, true, 300, O::NoOverride, 45, -1, 45},
        {1, 0, true, 0, O::NoOverride, -1, -1, 20},  // no first delay configured
        {1, 0, true, 0, O::NoOverride, 0, -1, 0},    // an override of 0 counts
        {1, 1, true, 300, O::NoOverride, -1, 5, 5},  // an interstitial was shown already
        {2, 0, true, 300, O::NoOverride, -1, -1, 20},
        {2, 0, true, 300, O::NoOverride, -1, 0, 0},
    };
    kit.Start();
    kit.Frame();
    for (const Case& c : cases) {
        kit.hub->dataManager->SetPlayerLaunchCount(c.launches);
        ks::ADataManager::SetInt(KSDataManager::INTERSTITIALS_NB, c.interstitialsShown);
        kit.config->useCustomFirstInterDelay = c.configured;
        kit.config->firstInterstitialDelay = c.firstDelay;
        kit.ads->useCustomFirstInterDelayOverride = c.useOverride;
        kit.ads->customFirstInterDelayOverride = c.firstDelayOverride;
        kit.ads->delayInterstitialOverride = c.intervalOverride;
        EXPECT_EQ(kit.ads->GetInterstitialDelay(), c.expected)
            << "launch " << c.launches << ", shown " << c.interstitialsShown << ", configured " << c.configured
            << ", first delay " << c.firstDelay << ", override " << int(c.useOverride) << "/" << c.firstDelayOverride
            << ", interval override " << c.intervalOverride;
    }
}

TEST_F(InterstitialTest, IntervalOverrideTakesEffectAtTheNextRestartOfTheCountdown) {
    StartArmed();
    kit.ads->delayInterstitialOverride = 5;
    EXPECT_LE(kit.ads->delayInterstitial(), 0) << "the running countdown is not touched";
    int runs = 0;
    ASSERT_TRUE(Request(runs));
    kit.Frame();
    kit.CloseAdWhenPossible();
    EXPECT_NEAR(kit.ads->delayInterstitial(), 5, 0.05);
}

TEST_F(InterstitialTest, TenthInterstitialSendsItsMilestoneOnce) {
    kit.config->InterstitialInterval = 0;
    ks::ADataManager::SetInt(KSDataManager::INTERSTITIALS_NB, 9);
    kit.Start();
    kit.RunUntilAdsReady();
    int runs = 0;
    Request(runs);
    ASSERT_TRUE(Request(runs));
    kit.Frame();
    kit.CloseAdWhenPossible();
    int events = 0;
    for (const auto& r : kit.attribution->records())
        events += r.value("call", "") == "event" && r.value("name", "") == "10_interstitials_watched";
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(kit.hub->dataManager->IsMmpEventSent("10_interstitials_watched"));
}

}  // namespace
