// Rewarded ads end to end on the local ad network: the reward answer, exactly one callback per
// request (also on display failure and for a request made while one is pending), the freeze,
// the throwing callback, and the interstitial countdown reset with its overrides.
#include "KitHarness.h"

#include "engine/log/Log.h"

#include <stdexcept>

using namespace wisp;

namespace {

class RewardedTest : public testing::Test {
protected:
    KitHarness kit;

    struct Answers {
        int calls = 0;
        bool last = false;
    };
    bool Request(Answers& answers) {
        return kit.ads->ShowRewarded([&answers](bool rewarded) {
            ++answers.calls;
            answers.last = rewarded;
        });
    }
    void StartReady() {
        kit.Start();
        kit.RunUntilAdsReady();
        ASSERT_TRUE(kit.ads->IsRewardedAdReady());
    }
    // Watches the shown ad for `seconds` of real time, then closes it.
    void Watch(double seconds) {
        kit.Frame();
        ASSERT_TRUE(kit.network->overlay().fullScreen);
        kit.Run(seconds);
        kit.CloseAdWhenPossible();
    }
};

TEST_F(RewardedTest, WatchedToTheEndGivesTrueOnceAndClosedEarlyGivesFalse) {
    StartReady();
    Answers watched, skipped;
    ASSERT_TRUE(Request(watched));
    Watch(2.5);
    EXPECT_EQ(watched.calls, 1);
    EXPECT_TRUE(watched.last);

    kit.Run(0.5);  // the next ad loads
    ASSERT_TRUE(Request(skipped));
    Watch(0);
    EXPECT_EQ(skipped.calls, 1);
    EXPECT_FALSE(skipped.last);
    EXPECT_EQ(kit.hub->dataManager->GetRewardedsNb(), 2);
}

TEST_F(RewardedTest, NothingReadyAnswersFalseAtOnce) {
    kit.Start();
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
    EXPECT_FALSE(kit.MusicPlaying());
    kit.Frame();
    EXPECT_TRUE(kit.ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(Time::timeScale(), 0);
    kit.CloseAdWhenPossible();
    EXPECT_EQ(Time::timeScale(), 0.75f);
    EXPECT_TRUE(kit.MusicPlaying());
    EXPECT_FALSE(kit.ads->IsInterstitialOrRewardedVisible());
}

TEST_F(RewardedTest, RequestWhileOneIsPendingIsAnsweredAtOnceAndTheFirstKeepsItsCallback) {
    StartReady();
    Answers first, second;
    ASSERT_TRUE(Request(first));
    kit.Frame();
    EXPECT_FALSE(Request(second));
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(second.last);
    kit.Run(2.5);
    kit.CloseAdWhenPossible();
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(first.last);
    EXPECT_EQ(second.calls, 1);
}

TEST_F(RewardedTest, DisplayFailureAnswersFalseOnceAndResumesTheMusic) {
    kit.adSettings.rewarded.displayFailureRate = 1;
    StartReady();
    Answers answers;
    ASSERT_TRUE(Request(answers));
    EXPECT_FALSE(kit.MusicPlaying());
    kit.Run(0.2);
    EXPECT_EQ(answers.calls, 1) << "the bonus button must not wait for an ad that never shows";
    EXPECT_FALSE(answers.last);
    EXPECT_TRUE(kit.MusicPlaying());
    EXPECT_FALSE(kit.ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(Time::timeScale(), 1);
    kit.Run(5);
    EXPECT_EQ(answers.calls, 1);
    EXPECT_TRUE(kit.ads->IsRewardedAdReady()) << "a new ad was loaded";
}

TEST_F(RewardedTest, ThrowingEndCallbackIsLoggedAndTheStateStillRestored) {
    kit.config->rewardedResetDelay = true;
    StartReady();
    kit.Run(10);
    LogCapture log;
    ASSERT_TRUE(kit.ads->ShowRewarded([](bool) { throw std::runtime_error("bonus panel is gone"); }));
    Watch(0);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[Vantor - Ads] Error during rewarded end callback: bonus panel is gone"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(kit.MusicPlaying());
    EXPECT_NEAR(kit.ads->delayInterstitial(), 20, 0.05) << "the interstitial reset still applies";
}

// After a rewarded ad closes with 5 seconds left on the interstitial countdown.
TEST_F(RewardedTest, InterstitialResetSwitchAndItsOverride) {
    using O = AdsManager::BooleanOverride;
    struct Case {
        bool configured;
        O override;
        bool reset;
    };
    for (const Case c : {Case{false, O::NoOverride, false}, Case{true, O::NoOverride, true},
                         Case{true, O::False, false}, Case{false, O::True, true}}) {
        KitHarness fresh;
        fresh.config->rewardedResetDelay = c.configured;
        fresh.Start();
        fresh.RunUntilAdsReady();
        fresh.ads->rewardedResetDelayOverride = c.override;
        fresh.Run(fresh.ads->delayInterstitial() - 5);
        ASSERT_NEAR(fresh.ads->delayInterstitial(), 5, 0.05);
        ASSERT_TRUE(fresh.ads->ShowRewarded([](bool) {}));
        fresh.Frame();
        fresh.CloseAdWhenPossible();
        if (c.reset)
            EXPECT_NEAR(fresh.ads->delayInterstitial(), 20, 0.05) << "configured " << c.configured;
        else
            EXPECT_NEAR(fresh.ads->delayInterstitial(), 3.9, 0.1) << "configured " << c.configured << ", override "
                                                                  << int(c.override);
    }
}

TEST_F(RewardedTest, FirstLaunchDelayInForceIsNotResetByARewardedAd) {
    kit.config->rewardedResetDelay = true;
    kit.config->useCustomFirstInterDelay = true;
    kit.config->firstInterstitialDelay = 300;
    StartReady();
    float before = kit.ads->delayInterstitial();
    ASSERT_TRUE(kit.ads->ShowRewarded([](bool) {}));
    kit.Frame();
    kit.CloseAdWhenPossible();
    EXPECT_GT(kit.ads->delayInterstitial(), 290);
    EXPECT_LT(kit.ads->delayInterstitial(), before);
}

TEST_F(RewardedTest, SecondRewardedAdSendsItsMilestoneToAttribution) {
    StartReady();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(kit.ads->ShowRewarded([](bool) {}));
        kit.Frame();
        kit.CloseAdWhenPossible();
        kit.Run(0.5);
    }
    int events = 0;
    for (const auto& r : kit.attribution->records())
        events += r.value("call", "") == "event" && r.value("name", "") == "2_rewardeds_watched";
    EXPECT_EQ(events, 1);
}

}  // namespace
