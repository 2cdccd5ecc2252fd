// Whole runs played through the screens: a first launch through the tutorial to level 2, a
// player who never steers losing and retrying, and an autopilot taking the bonus offer.
#include "PlayFixture.h"

namespace {
class SessionTest : public PlayFixture {
protected:
    // Level 2's offer, with a rewarded ad that grants its reward after `rewardAfter` seconds,
    // met by an autopilot taking offers; `granted`: whether the run starts with the bonus.
    void PlayOffer(double rewardAfter, bool granted) {
        adSettings = QuickAds();
        adSettings->rewarded.rewardAfterSeconds = rewardAfter;
        Start();
        BuildLevel(2);
        ASSERT_TRUE(game().menuHome->bonuses->entity().activeInHierarchy());
        Autopilot home(Autopilot::Mode::Idle);
        home.takeBonusOffers = true;
        ASSERT_TRUE(StartRun(home, 90));
        EXPECT_EQ(TraceLines(R"("event":"ad_displayed","kind":"rewarded")").size(), 1u);
        EXPECT_EQ(TraceLines(R"("event":"bonus_taken")").size(), granted ? 1u : 0u);
        EXPECT_EQ(TraceLines(R"("event":"bonus","runner":"Ghost")").size(), granted ? 1u : 0u);
    }
};
}  // namespace

TEST_F(SessionTest, FreshInstallPlaysTheTutorialToLevelTwo) {
    Start();
    EXPECT_EQ(progress().GetLevel(), 1);
    EXPECT_EQ(mapName(), "Tutorial");
    EXPECT_TRUE(game().menuHome->entity().activeInHierarchy());

    // The first interstitial request of the run only arms the ads: the run starts at once.
    Tap(&game().menuHome->bPlay->entity());
    EXPECT_EQ(game().state(), States::Playing);
    EXPECT_EQ(TraceLines("\"event\":\"ad_request\",\"kind\":\"interstitial\"").size(), 1u);
    EXPECT_EQ(TraceLines("\"event\":\"ad_answer\",\"kind\":\"interstitial\",\"shown\":false").size(), 1u);
    EXPECT_TRUE(game().menuGame->entity().activeInHierarchy());

    EXPECT_EQ(PlayOut(Autopilot::Mode::Steer), States::Win);
    std::vector<std::string> willWin = TraceLines("\"state\":\"WillWin\"");
    std::vector<std::string> win = TraceLines("\"state\":\"Win\"");
    ASSERT_EQ(willWin.size(), 1u);
    ASSERT_EQ(win.size(), 1u);
    EXPECT_NEAR(TimeOf(win[0]) - TimeOf(willWin[0]), 1.0, 1.5 / 60);
    EXPECT_EQ(TraceLines("\"event\":\"finish\",\"runner\":\"Ghost\",\"player\":true").size(), 1u);
    EXPECT_EQ(progress().GetLevel(), 2);

    TapWhenShown(game().menuWin->bNext.Get());
    EXPECT_EQ(game().state(), States::Home);
    EXPECT_EQ(progress().GetLevel(), 2);
    EXPECT_EQ(mapName(), "Level01");
}

TEST_F(SessionTest, APlayerWhoDoesNotSteerLosesAndRetriesTheSameMap) {
    Start();
    BuildLevel(2);
    const std::string map = mapName();
    TapPlay();
    ASSERT_EQ(game().state(), States::Playing);
    EXPECT_EQ(PlayOut(Autopilot::Mode::Idle), States::Lose);
    // Lost to a rival at the line or by falling off the track.
    bool rivalFirst = false;
    for (const std::string& line : TraceLines("\"event\":\"finish\""))
        rivalFirst |= line.find("\"player\":false,\"state\":\"Playing\"") != std::string::npos;
    const bool fell = !TraceLines("\"event\":\"fall\",\"runner\":\"Ghost\",\"player\":true").empty();
    EXPECT_TRUE(rivalFirst || fell) << trace.str();
    EXPECT_TRUE(game().menuLose->entity().activeInHierarchy());
    EXPECT_EQ(progress().GetLevel(), 2);

    TapWhenShown(game().menuLose->bRetry.Get());
    EXPECT_EQ(game().state(), States::Home);
    EXPECT_EQ(mapName(), map);
    EXPECT_EQ(TraceLines("\"event\":\"level\",\"map\":\"" + map + "\"").size(), 2u);
}

TEST_F(SessionTest, AnalyticsPostsReachTheTrace) {
    struct ApiBase {
        ApiBase() { KSConfig::OverrideApiBase("http://127.0.0.1:9/api"); }
        ~ApiBase() { KSConfig::OverrideApiBase(""); }
    } apiBase;
    Start();
    EXPECT_TRUE(TraceLines("\"event\":\"analytics_post\"").empty());
    // Going to the background ends the session: its document is posted.
    engine->SetApplicationPaused(true);
    Frame();
    EXPECT_EQ(TraceLines("\"event\":\"analytics_post\",\"document\":\"session\"").size(), 1u) << trace.str();
}

// The autopilot taking offers watches a bonus's ad to its reward and plays with the bonus; an
// ad that never grants it is given up on after a minute, and the offer declined.
TEST_F(SessionTest, AnAutopilotTakingOffersPlaysWithTheBonusItsAdGrants) {
    PlayOffer(2, true);
}

TEST_F(SessionTest, AnAutopilotTakingOffersDeclinesWhenTheAdGrantsNothing) {
    PlayOffer(3600, false);
}
