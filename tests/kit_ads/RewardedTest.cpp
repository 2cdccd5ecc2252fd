// Rewarded ads end to end on the local ad network: the reward answer, exactly one callback per
// request (also on display failure and for a request made while one is pending), the freeze,
// the throwing callback, and the interstitial countdown reset with its overrides.
#include "support/KitFixture.h"

#include "engine/log/Log.h"

#include <stdexcept>

using namespace wisp;

namespace {

// Plays rewarded ads through the kit and checks the answer given to the caller along with the
// state left behind. Request records answers in an Answers object, StartReady makes sure an ad is
// loaded, and Watch shows the ad for a chosen time before closing it. The time watched decides
// between true and false, since closing too early still completes the request. The later tests
// turn to the interstitial countdown, which a rewarded ad may restart, and to the milestone count.
class RewardedTest : public KitFixture {
protected:
    RewardedTest() { UseQuickAds(); }

    // What one request's callback reported. The count is kept beside the value because a second
    // callback with the same answer would otherwise go unnoticed.
    struct Answers {
        int calls = 0;
        bool last = false;
    };
    bool Request(Answers& answers) {
        return ads->ShowRewarded([&answers](bool rewarded) {
            ++answers.calls;
            answers.last = rewarded;
        });
    }
    void StartReady() {
        Start();
        RunUntilAdsReady();
        ASSERT_TRUE(ads->IsRewardedAdReady());
    }
    // Watches the shown ad for `seconds` of real time, then closes it.
    void Watch(double seconds) {
        // The ad appears during the frame after the request, so this step comes before the overlay
        // check.
        Frame();
        ASSERT_TRUE(network->overlay().fullScreen);
        Run(seconds);
        CloseAdWhenPossible();
    }
};

TEST_F(RewardedTest, WatchedToTheEndGivesTrueOnceAndClosedEarlyGivesFalse) {
    StartReady();
    Answers watched, skipped;
    ASSERT_TRUE(Request(watched));
    // With rewardAfterSeconds at 2, as in QuickAds, 2.5 s earns the reward. Watch(0) below closes
    // the ad as soon as its button allows, at about 1 s, which is too early.
    Watch(2.5);
    EXPECT_EQ(watched.calls, 1);
    EXPECT_TRUE(watched.last);

    Run(0.5);  // the next ad loads
    ASSERT_TRUE(Request(skipped));
    Watch(0);
    EXPECT_EQ(skipped.calls, 1);
    EXPECT_FALSE(skipped.last);
    // Both ads count as shown, including the one that gave no reward.
    EXPECT_EQ(hub().dataManager->GetRewardedsNb(), 2);
}

TEST_F(RewardedTest, NothingReadyAnswersFalseAtOnce) {
    // No frame has run since the start, so no ad is loaded yet. The caller still gets its answer
    // before ShowRewarded returns.
    Start();
    Answers answers;
    EXPECT_FALSE(Request(answers));
    EXPECT_EQ(answers.calls, 1);
    EXPECT_FALSE(answers.last);
}

TEST_F(RewardedTest, VisibleAdFreezesTimeAndMusicUntilItCloses) {
    StartReady();
    Time::SetTimeScale(0.75f);
    Answers answers;
    ASSERT_TRUE(Request(answers));
    EXPECT_FALSE(MusicPlaying());
    Frame();
    EXPECT_TRUE(ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(Time::timeScale(), 0);
    CloseAdWhenPossible();
    EXPECT_EQ(Time::timeScale(), 0.75f);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_FALSE(ads->IsInterstitialOrRewardedVisible());
}

TEST_F(RewardedTest, RequestWhileOneIsPendingIsAnsweredAtOnceAndTheFirstKeepsItsCallback) {
    StartReady();
    Answers first, second;
    ASSERT_TRUE(Request(first));
    Frame();
    EXPECT_FALSE(Request(second));
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(second.last);
    // The refused request must not disturb the visible ad, which is watched past its reward point
    // and still answers true to its own caller.
    Run(2.5);
    CloseAdWhenPossible();
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(first.last);
    EXPECT_EQ(second.calls, 1);
}

TEST_F(RewardedTest, DisplayFailureAnswersFalseOnceAndResumesTheMusic) {
    adSettings->rewarded.displayFailureRate = 1;
    StartReady();
    Answers answers;
    ASSERT_TRUE(Request(answers));
    EXPECT_FALSE(MusicPlaying());
    Run(0.2);
    EXPECT_EQ(answers.calls, 1) << "the bonus button must not wait for an ad that never shows";
    EXPECT_FALSE(answers.last);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_FALSE(ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(Time::timeScale(), 1);
    // Time for a stray second answer to arrive and for the replacement ad to load.
    Run(5);
    EXPECT_EQ(answers.calls, 1);
    EXPECT_TRUE(ads->IsRewardedAdReady()) << "a new ad was loaded";
}

TEST_F(RewardedTest, ThrowingEndCallbackIsLoggedAndTheStateStillRestored) {
    config->rewardedResetDelay = true;
    StartReady();
    // Brings the countdown to about 9.5 s, so a value near 20 at the end can only come from a
    // restart.
    Run(10);
    LogCapture log;
    ASSERT_TRUE(ads->ShowRewarded([](bool) { throw std::runtime_error("bonus panel is gone"); }));
    Watch(0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "[Vantor - Ads] Error during rewarded end callback: bonus panel is gone"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_NEAR(ads->delayInterstitial(), 20, 0.05) << "the interstitial reset still applies";
}

// After a rewarded ad closes with 5 seconds left on the interstitial countdown.
TEST_F(RewardedTest, InterstitialResetSwitchAndItsOverride) {
    using O = AdsManager::BooleanOverride;
    // The override wins in both directions here: False turns a configured true off. The
    // first-interstitial switch differs, as its False leaves a configured true in force.
    struct Case {
        bool configured;
        O override;
        bool reset;
    };
    for (const Case c : {Case{false, O::NoOverride, false}, Case{true, O::NoOverride, true},
                         Case{true, O::False, false}, Case{false, O::True, true}}) {
        Reinstall();
        config->rewardedResetDelay = c.configured;
        Start();
        RunUntilAdsReady();
        // The ads manager exists only after Start, so its override is set here, while the
        // configuration is set before.
        ads->rewardedResetDelayOverride = c.override;
        // Runs down all but 5 s: with 19.5 s left, for example, this runs 14.5 s.
        Run(ads->delayInterstitial() - 5);
        ASSERT_NEAR(ads->delayInterstitial(), 5, 0.05);
        ASSERT_TRUE(ads->ShowRewarded([](bool) {}));
        Frame();
        CloseAdWhenPossible();
        // Without a reset the countdown goes on in real time behind the ad. About 1.1 s pass until
        // it can be closed, so 5 becomes 3.9.
        if (c.reset)
            EXPECT_NEAR(ads->delayInterstitial(), 20, 0.05) << "configured " << c.configured;
        else
            EXPECT_NEAR(ads->delayInterstitial(), 3.9, 0.1)
                << "configured " << c.configured << ", override " << int(c.override);
    }
}

TEST_F(RewardedTest, FirstLaunchDelayInForceIsNotResetByARewardedAd) {
    config->rewardedResetDelay = true;
    config->useCustomFirstInterDelay = true;
    config->firstInterstitialDelay = 300;
    StartReady();
    float before = ads->delayInterstitial();
    ASSERT_TRUE(ads->ShowRewarded([](bool) {}));
    Frame();
    CloseAdWhenPossible();
    // The two bounds rule out both kinds of restart: the regular interval would give 20, and
    // starting the first delay again would give 300, above the value read before the ad.
    EXPECT_GT(ads->delayInterstitial(), 290);
    EXPECT_LT(ads->delayInterstitial(), before);
}

TEST_F(RewardedTest, SecondRewardedAdSendsItsMilestoneToAttribution) {
    StartReady();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(ads->ShowRewarded([](bool) {}));
        Frame();
        CloseAdWhenPossible();
        // Lets the next ad load, since the following pass asserts that its request is accepted.
        Run(0.5);
    }
    int events = 0;
    for (const auto& r : attribution->records())
        events += r.value("call", "") == "event" && r.value("name", "") == "2_rewardeds_watched";
    EXPECT_EQ(events, 1);
}

}  // namespace
