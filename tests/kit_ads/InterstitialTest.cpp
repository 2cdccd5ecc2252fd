// Interstitials end to end on the local ad network: start-up, the arming rule, pacing in real
// time, the first-launch delay, the freeze of game time and music, and that every request
// completes exactly once, also when the ad fails to display or the callback throws.
#include "support/KitFixture.h"

#include "engine/log/Log.h"
#include "kit/core/ADataManager.h"

#include <stdexcept>

using namespace wisp;

namespace {

// Sends interstitial requests to the running kit and checks what the caller and the player would
// notice. Tests edit the configuration or ad settings, start the kit, let frames pass and then
// count how often each callback ran. A false answer means the callback has already run, while a
// true answer means it runs later, when the ad closes or fails. StartArmed exists because the
// first request of a run is refused whatever the countdown says. Settings that shape start-up go
// in before Start, and an accepted show needs at least one frame to appear.
class InterstitialTest : public KitFixture {
protected:
    InterstitialTest() { UseQuickAds(); }

    // A request whose callback counts its runs.
    bool Request(int& runs, float delay = -1, bool ignoreDelay = false) {
        // The counter is captured by reference, so it has to outlive the request, including one
        // that completes frames later.
        return ads->ShowInterstitial([&runs] { ++runs; }, delay, ignoreDelay);
    }
    // Starts the kit, waits out the countdown and arms interstitials with a first request.
    void StartArmed() {
        // The countdown takes its length when it starts, so the interval is set before Start. Two
        // seconds lets the Run(2) below use it up.
        config->InterstitialInterval = 2;
        Start();
        RunUntilAdsReady();
        Run(2);
        int runs = 0;
        // This refusal is the arming step. It does not restart the countdown, so the next request
        // can show at once. The helper returns void because the ASSERT macros need that.
        ASSERT_FALSE(Request(runs));
        ASSERT_EQ(runs, 1);
    }
};

// The countdown reads 0 until the SDK is ready and only then starts from the interval. Part of the
// first second has gone by the time the ads are loaded, hence a value between 19 and 20 for an
// interval of 20.
TEST_F(InterstitialTest, StartUpConfiguresTheNetworkAndCountsDownFromTheInterval) {
    Start();
    EXPECT_EQ(network->userId(), config->deviceKey());
    EXPECT_FALSE(network->verboseLogging());
    EXPECT_EQ(network->extraParameter("disable_all_logs"), "true");
    EXPECT_FALSE(ads->iInterstitial->entity().activeSelf());
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_EQ(ads->delayInterstitial(), 0);

    RunUntilAdsReady();
    EXPECT_TRUE(network->IsReady(AdFormat::Interstitial, config->AndroidInterstitial));
    EXPECT_GT(ads->delayInterstitial(), 19);
    EXPECT_LT(ads->delayInterstitial(), 20);
}

TEST_F(InterstitialTest, VerboseNetworkLogsFollowTheMediationLogFlag) {
    config->activeLogs = KSLogCategories::AdMediation;
    applicationOptions.developerBuild = true;  // store builds clear the log flags
    Start();
    EXPECT_TRUE(network->verboseLogging());
    EXPECT_EQ(network->extraParameter("disable_all_logs"), "false");
}

TEST_F(InterstitialTest, FirstRequestOfTheRunOnlyArmsAndTheSecondShowsAfterTheInterval) {
    Start();
    RunUntilAdsReady();
    int first = 0, early = 0, second = 0;

    // 21 s exceeds the 20 s interval, so neither the countdown nor a missing ad can explain the
    // refusal that follows.
    Run(21);  // countdown over, an ad is ready
    LogCapture log;
    EXPECT_FALSE(Request(first));
    EXPECT_EQ(first, 1) << "the first request continues the game at once";
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "[Vantor - Ads] Interstitial not shown: the first request of the run only arms"));
    // An accepted request would be on screen after one frame, so this frame proves that the arming
    // request left nothing queued.
    Frame();
    EXPECT_FALSE(network->overlay().fullScreen);

    EXPECT_TRUE(Request(second));
    EXPECT_EQ(second, 0) << "the callback waits for the ad to close";
    Frame();
    EXPECT_TRUE(network->overlay().fullScreen);
    EXPECT_TRUE(ads->IsInterstitialOrRewardedVisible());
    CloseAdWhenPossible();
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(hub().dataManager->GetInterstitialsNb(), 1);

    // The countdown restarted: the next request continues at once.
    EXPECT_GT(ads->delayInterstitial(), 19);
    // One of the 20 seconds passes, and the log message reports the rest as 19.
    Run(1);
    EXPECT_FALSE(Request(early));
    EXPECT_EQ(early, 1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Interstitial not shown: the interval between interstitials has 19 s left"));
}

TEST_F(InterstitialTest, NoInterstitialDuringTheFirstIntervalAfterTheSdkIsReady) {
    Start();
    RunUntilAdsReady();
    int arm = 0, tooEarly = 0, onTime = 0;
    EXPECT_FALSE(Request(arm));
    // Start-up used about half a second of the 20, so 19 more leave roughly 0.5 s and the request
    // is refused. One further second takes the countdown below zero.
    Run(19);
    EXPECT_FALSE(Request(tooEarly));
    EXPECT_EQ(tooEarly, 1);
    Run(1);
    EXPECT_TRUE(Request(onTime));
    EXPECT_EQ(onTime, 0);
}

TEST_F(InterstitialTest, CountdownRunsInRealTimeWhileGameTimeIsFrozen) {
    Start();
    RunUntilAdsReady();
    // A zero time scale stops game time, so a countdown driven by it would stay at its start
    // value. Real time gives 20 - 0.5 - 10 = 9.5 after the first run and about -0.5 after the
    // second.
    Time::SetTimeScale(0);
    double gameTime = Time::timeAsDouble();
    Run(10);
    EXPECT_EQ(Time::timeAsDouble(), gameTime);
    EXPECT_NEAR(ads->delayInterstitial(), 9.5, 0.1);
    Run(10);
    EXPECT_LE(ads->delayInterstitial(), 0);
}

TEST_F(InterstitialTest, FullScreenAdFreezesGameTimeAndMusicAndRestoresThem) {
    StartArmed();
    // A scale other than 1 tells restoring the earlier value apart from simply resetting it to 1.
    Time::SetTimeScale(0.5f);
    ASSERT_TRUE(MusicPlaying());
    int runs = 0;
    ASSERT_TRUE(Request(runs));
    EXPECT_FALSE(MusicPlaying()) << "music pauses when the show is requested";
    // The music stops within the request itself, but the ad becomes visible during a frame, so the
    // time scale is checked only after one.
    Frame();
    ASSERT_TRUE(ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(Time::timeScale(), 0);
    CloseAdWhenPossible();
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(runs, 1);
}

TEST_F(InterstitialTest, WithoutPauseDuringAdsTheTimeScaleIsLeftAlone) {
    // Switches off only the time freeze that the previous test relies on. The ad must still be
    // visible when the scale is read, otherwise a scale of 1 would prove nothing.
    config->PauseGameDuringAd = false;
    StartArmed();
    int runs = 0;
    ASSERT_TRUE(Request(runs));
    Frame();
    ASSERT_TRUE(ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(Time::timeScale(), 1);
    CloseAdWhenPossible();
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(InterstitialTest, DelayedShowCoversTheScreenAndAsksTheNetworkInGameTime) {
    StartArmed();
    int runs = 0;
    // The cover object and the music pause take effect at once, while the network is asked only
    // after the delay. At a time scale of 1, 1.4 s is short of the 1.5 s delay and 1.6 s is past
    // it.
    ASSERT_TRUE(Request(runs, 1.5f));
    EXPECT_TRUE(ads->iInterstitial->entity().activeSelf());
    EXPECT_FALSE(MusicPlaying());
    Run(1.4);
    EXPECT_FALSE(network->overlay().fullScreen);
    Run(0.2);
    EXPECT_TRUE(network->overlay().fullScreen);
    CloseAdWhenPossible();
    EXPECT_FALSE(ads->iInterstitial->entity().activeSelf());
    EXPECT_EQ(runs, 1);
}

TEST_F(InterstitialTest, IgnoringTheDelaySkipsOnlyTheCountdown) {
    Start();
    RunUntilAdsReady();
    int first = 0, second = 0;
    // About 19.5 s are left on the countdown here, so the second request can only be accepted
    // because the delay is ignored.
    EXPECT_FALSE(Request(first, -1, true)) << "the arming rule still holds";
    EXPECT_TRUE(Request(second, -1, true));
    EXPECT_EQ(second, 0);
}

TEST_F(InterstitialTest, RequestWhileOneIsPendingContinuesAtOnceAndKeepsTheFirstCallback) {
    StartArmed();
    int pending = 0, other = 0;
    // The one-second delay keeps this request pending without an ad on screen, which shows that
    // the wait alone is enough to turn the next request away.
    ASSERT_TRUE(Request(pending, 1.0f));
    EXPECT_FALSE(Request(other));
    EXPECT_EQ(other, 1);
    Run(1.1);
    CloseAdWhenPossible();
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(other, 1);
}

TEST_F(InterstitialTest, DisplayFailureCompletesTheRequest) {
    // Makes each interstitial fail when it is displayed, not when it is loaded, so requests are
    // still accepted. Arming shows nothing and is not affected.
    adSettings->interstitial.displayFailureRate = 1;
    StartArmed();
    int runs = 0;
    ASSERT_TRUE(Request(runs, 0.5f));
    EXPECT_TRUE(ads->iInterstitial->entity().activeSelf());
    EXPECT_FALSE(MusicPlaying());
    // The 0.5 s delay ends within this second and the failure follows it. The failure has to undo
    // everything the request did: cover, music and pending state. It does not count as an
    // interstitial shown.
    Run(1);
    EXPECT_EQ(runs, 1) << "the caller must not wait for an ad that never shows";
    EXPECT_TRUE(MusicPlaying());
    EXPECT_FALSE(ads->iInterstitial->entity().activeSelf());
    EXPECT_FALSE(ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(hub().dataManager->GetInterstitialsNb(), 0);
    // Gives a late second completion time to appear. Five seconds also exceed the 2 s interval, so
    // the request below is not held back by the countdown.
    Run(5);
    EXPECT_EQ(runs, 1);
    // A new ad was loaded at once, so the next request is accepted again.
    EXPECT_TRUE(network->IsReady(AdFormat::Interstitial, config->AndroidInterstitial));
    int next = 0;
    EXPECT_TRUE(Request(next));
}

TEST_F(InterstitialTest, RequestRefusedByTheNetworkDuringARewardedAdKeepsTheMusicPaused) {
    StartArmed();
    ASSERT_TRUE(ads->ShowRewarded([](bool) {}));
    Frame();
    ASSERT_TRUE(ads->IsInterstitialOrRewardedVisible());
    int runs = 0;
    // The kit accepts because readiness is tracked per format, and the refusal comes only when the
    // network tries to display. That failure must complete this request without resuming the music
    // that the rewarded ad still holds paused.
    ASSERT_TRUE(Request(runs)) << "the network still has an interstitial ready";
    Run(0.1);
    EXPECT_EQ(runs, 1) << "another ad is on screen: this one fails to display";
    EXPECT_FALSE(MusicPlaying()) << "the rewarded ad is still on screen";
    CloseAdWhenPossible();
    EXPECT_TRUE(MusicPlaying());
}

TEST_F(InterstitialTest, ThrowingEndCallbackIsLoggedAndTheStateStillRestored) {
    StartArmed();
    LogCapture log;
    // The exception leaves the callback when the ad closes. It must be caught and logged there, so
    // that visibility, time scale, music and countdown are still put back.
    ASSERT_TRUE(ads->ShowInterstitial([] { throw std::runtime_error("menu is gone"); }));
    Frame();
    CloseAdWhenPossible();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Vantor - Ads] Error during interstitial end callback: menu is gone"));
    EXPECT_FALSE(ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_NEAR(ads->delayInterstitial(), 2, 0.05) << "the countdown restarted";
}

TEST_F(InterstitialTest, NegativeIntervalDisablesInterstitialsButNotTheOtherFormats) {
    config->InterstitialInterval = -1;
    Start();
    RunUntilAdsReady();
    int first = 0, second = 0;
    EXPECT_FALSE(Request(first));
    // Thirty seconds outlast the usual 20 s interval and the first request has met the arming
    // rule, so the second refusal comes from the negative interval alone. No interstitial is even
    // loaded, while rewarded ads and the banner work as usual.
    Run(30);
    EXPECT_FALSE(Request(second));
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(network->IsReady(AdFormat::Interstitial, config->AndroidInterstitial));
    EXPECT_TRUE(ads->IsRewardedAdReady());
    EXPECT_TRUE(network->overlay().banner);
}

TEST_F(InterstitialTest, WithoutAnyAdUnitNothingStarts) {
    config->AndroidInterstitial = config->AndroidRewarded = config->AndroidBanner = "";
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Vantor][CONFIG][Ads] not init"));
    Run(5);
    EXPECT_FALSE(network->IsInitialized());
    int runs = 0;
    // Starts as true so that the check below passes only if the callback ran and answered false.
    bool rewarded = true;
    EXPECT_FALSE(Request(runs));
    // The first request of a run is refused even when ads work, so the second one is needed to
    // show that none can start.
    EXPECT_FALSE(Request(runs));
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(ads->ShowRewarded([&](bool r) { rewarded = r; }));
    EXPECT_FALSE(rewarded);
}

TEST_F(InterstitialTest, FirstLaunchDelayAppliesUntilTheFirstInterstitial) {
    config->useCustomFirstInterDelay = true;
    config->firstInterstitialDelay = 300;
    Start();
    RunUntilAdsReady();
    EXPECT_GT(ads->delayInterstitial(), 299);
    int arm = 0, shown = 0;
    EXPECT_FALSE(Request(arm));
    // Start-up has already taken a little of the 300 s, so this run ends just past zero.
    Run(300);
    ASSERT_TRUE(Request(shown));
    Frame();
    CloseAdWhenPossible();
    EXPECT_EQ(shown, 1);
    EXPECT_NEAR(ads->delayInterstitial(), 20, 0.05) << "the regular interval from now on";
}

TEST_F(InterstitialTest, FirstLaunchDelayIsNotUsedOnLaterLaunches) {
    config->useCustomFirstInterDelay = true;
    Start();
    Frame();
    // The second start keeps the stored data and therefore counts as a later launch, which gets
    // the regular 20 s although the first-launch switch is still on.
    Restart();
    RunUntilAdsReady();
    EXPECT_LT(ads->delayInterstitial(), 20);
    EXPECT_GT(ads->delayInterstitial(), 19);
}

// Which delay applies, by launch, history, configuration and overrides.
TEST_F(InterstitialTest, DelayChoiceTable) {
    using O = AdsManager::BooleanOverride;
    // One row of inputs with the delay they should give. The first delay needs launch 1, no
    // interstitial shown yet, and the switch on by configuration or override. Otherwise the
    // interval applies, 20 s unless overridden. An override of -1 means none, while 0 is a real
    // value.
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
    Start();
    Frame();
    // Each row sets all six inputs, so none carries over from the row before. The delay is worked
    // out from the current values at each call, which lets one started hub serve the whole table.
    for (const Case& c : cases) {
        hub().dataManager->SetPlayerLaunchCount(c.launches);
        ks::ADataManager::SetInt(KSDataManager::INTERSTITIALS_NB, c.interstitialsShown);
        config->useCustomFirstInterDelay = c.configured;
        config->firstInterstitialDelay = c.firstDelay;
        ads->useCustomFirstInterDelayOverride = c.useOverride;
        ads->customFirstInterDelayOverride = c.firstDelayOverride;
        ads->delayInterstitialOverride = c.intervalOverride;
        // The result is one of the inputs or the plain interval, passed through without
        // arithmetic, so exact comparison of floats works.
        EXPECT_EQ(ads->GetInterstitialDelay(), c.expected)
            << "launch " << c.launches << ", shown " << c.interstitialsShown << ", configured " << c.configured
            << ", first delay " << c.firstDelay << ", override " << int(c.useOverride) << "/" << c.firstDelayOverride
            << ", interval override " << c.intervalOverride;
    }
}

TEST_F(InterstitialTest, IntervalOverrideTakesEffectAtTheNextRestartOfTheCountdown) {
    StartArmed();
    // The 2 s countdown has already run out. The override changes only what the next restart uses,
    // which happens when the ad below closes.
    ads->delayInterstitialOverride = 5;
    EXPECT_LE(ads->delayInterstitial(), 0) << "the running countdown is not touched";
    int runs = 0;
    ASSERT_TRUE(Request(runs));
    Frame();
    CloseAdWhenPossible();
    EXPECT_NEAR(ads->delayInterstitial(), 5, 0.05);
}

TEST_F(InterstitialTest, TenthInterstitialSendsItsMilestoneOnce) {
    // Zero means no waiting, unlike a negative interval, which turns interstitials off.
    config->InterstitialInterval = 0;
    // With nine already on record, the single ad shown below is the tenth.
    ks::ADataManager::SetInt(KSDataManager::INTERSTITIALS_NB, 9);
    Start();
    RunUntilAdsReady();
    int runs = 0;
    // Only arms, so the request after it is the one that shows.
    Request(runs);
    ASSERT_TRUE(Request(runs));
    Frame();
    CloseAdWhenPossible();
    int events = 0;
    // The comparison adds 1 for each matching record. The defaults passed to value cover records
    // that lack one of the keys.
    for (const auto& r : attribution->records())
        events += r.value("call", "") == "event" && r.value("name", "") == "10_interstitials_watched";
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(hub().dataManager->IsMmpEventSent("10_interstitials_watched"));
}

}  // namespace
