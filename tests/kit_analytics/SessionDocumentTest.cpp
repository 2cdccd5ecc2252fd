// The session document as the kit builds it over a session and posts it when the application
// goes to the background or quits, seen through the recording HTTP service.
#include "ScriptedKitTest.h"
#include "SessionDocument.h"

#include "engine/log/Log.h"
#include "kit/services/ABTestingManager.h"
#include "kit/services/AnalyticsManager.h"
#include "kit/services/RequestManager.h"

using namespace wisp;
using Document = nlohmann::ordered_json;

namespace {

// Reads documents from the requests the scripted service recorded. Posts stay unanswered in these
// tests, and time passes only through the frames run and the virtual clock, so frame rates and
// durations can be compared with fixed numbers.
class SessionDocumentTest : public ScriptedKitTest {
protected:
    AnalyticsManager& analyticsManager() { return *hub().analyticsManager; }
    // Returns the newest post's document after a full check of its members, so each test that
    // calls it also verifies the layout. ADD_FAILURE stands in for ASSERT, which cannot be used in
    // a function that returns a value.
    Document LastDocument() {
        auto posts = Posts();
        if (posts.empty()) {
            ADD_FAILURE() << "no session was posted";
            return Document();
        }
        return session_document::Check(posts.back()->spec().body);
    }
    void Background() { engine->SetApplicationPaused(true); }
    void Foreground() {
        engine->SetApplicationPaused(false);
        Frame();
    }
};

TEST_F(SessionDocumentTest, BackgroundPostsTheWholeDocumentAsJson) {
    Start();
    Run(2);
    hub().OnGameStarted(3);
    Run(1.5);
    hub().OnGameFinished(true);
    Background();

    auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]->spec().method, HttpMethod::Post);
    EXPECT_EQ(posts[0]->url(), config->ApiUrlProd + "6/analytics/session");
    EXPECT_EQ(posts[0]->spec().headers, (std::map<std::string, std::string>{{"Content-Type", "application/json"}}));

    Document doc = LastDocument();
    EXPECT_EQ(doc["device_key"], config->deviceKey());
    EXPECT_EQ(doc["device_platform"], 2);
    EXPECT_EQ(doc["device_model"], "Headless");
    EXPECT_EQ(doc["device_memory_size"], 4096);
    EXPECT_EQ(doc["game_key"], config->gameKsId);
    EXPECT_EQ(doc["game_version"], Application::Get().version());
    EXPECT_EQ(doc["game_ab_testing"], hub().abTestingManager->GetPlayerSample());
    EXPECT_EQ(doc["sdk_version"], "2.15.0");

    const Document& s = doc["session"];
    EXPECT_EQ(s["key"].get<std::string>().size(), 36u);
    // In a 36-character UUID, index 14 follows 8 digits, a dash, 4 digits and a dash. It holds the
    // version, and 4 means a random UUID.
    EXPECT_EQ(s["key"].get<std::string>()[14], '4');
    EXPECT_TRUE(s["is_first"]);
    // Counts only games still open when the session ends; the one game here was finished, so it
    // counts under nb_win instead.
    EXPECT_EQ(s["nb_start"], 0);
    EXPECT_EQ(s["nb_win"], 1);
    EXPECT_EQ(s["nb_lose"], 0);
    // Milliseconds: 2 s before the game plus 1.5 s in it, with room for a few frames of 1/60 s.
    EXPECT_NEAR(s["playtime"].get<int>(), 3500, 40);
    EXPECT_EQ(s["fps"], 60);
    EXPECT_EQ(s["fps_no_ads"], 60);
    EXPECT_EQ(s["fps_ads"], 0);
    // Whole seconds with the fraction dropped: about 3.5 s gives 3.
    EXPECT_EQ(s["time_no_ads"], 3);
    EXPECT_EQ(s["time_ads"], 0);
    EXPECT_EQ(s["app_tracking_status"], "");
    EXPECT_EQ(s["push_notif_status"], "");
    EXPECT_EQ(s["bundleID"], "com.wisprun.game");
    EXPECT_EQ(s["mmp"], "TENJIN");
    EXPECT_EQ(s["mediation"], "APPLOVIN");
    EXPECT_EQ(s["subplatform"], "Google");
    ASSERT_EQ(s["games"].size(), 1u);
    EXPECT_EQ(s["games"][0]["level"], 3);
    EXPECT_EQ(s["games"][0]["data"], "{}") << "the game's data is a JSON string, not an object";
    EXPECT_EQ(s["games"][0]["status"], "WIN");
    EXPECT_NEAR(s["games"][0]["playtime"].get<int>(), 1500, 20);

    // The banner paid one impression; absent texts are null.
    ASSERT_EQ(s["ads_banner"].size(), 1u);
    EXPECT_TRUE(s["ads_banner"][0]["currency"].is_null());
    // Compares the printed text, so the number must also be written in its short form; a float
    // widened to double would print a long tail of digits.
    EXPECT_EQ(s["ads_banner"][0]["revenue"].dump(), "4e-05");
    EXPECT_EQ(s["events"]["banner_show"], 1);
    // The attribution answer came in after the ad network was ready.
    ASSERT_TRUE(s["tenjin"].is_object());
    EXPECT_TRUE(s["tenjin"]["is_init"]);
    EXPECT_EQ(s["tenjin"]["ad_network"], "organic");
    EXPECT_TRUE(s["tenjin"]["is_first_session"]);
}

TEST_F(SessionDocumentTest, GameDataIsEmbeddedAsText) {
    Start();
    hub().OnGameStarted(1);
    Run(0.5);
    hub().OnGameFinished(false, 12.5f);
    Background();
    // Copied out, because the document returned by LastDocument is a temporary that is gone after
    // this statement.
    Document game = LastDocument()["session"]["games"][0];
    EXPECT_EQ(game["data"], "{\"score\":12.5}");
    EXPECT_EQ(game["status"], "LOSE");
}

// Going to the background closes the session, and an open game goes out in it with status START
// and the time played so far. The finish that comes after the return has no open game to close, so
// the next session gets neither a game nor a win from it.
TEST_F(SessionDocumentTest, GameOpenAtBackgroundIsSentAsStartedAndItsLateFinishIgnored) {
    Start();
    hub().OnGameStarted(7);
    Run(1);
    Background();
    Document first = LastDocument();
    const Document& s = first["session"];
    EXPECT_EQ(s["nb_start"], 1);
    ASSERT_EQ(s["games"].size(), 1u);
    EXPECT_EQ(s["games"][0]["status"], "START");
    EXPECT_GT(s["games"][0]["playtime"].get<int>(), 900);

    Foreground();
    hub().OnGameFinished(true);
    Background();
    ASSERT_EQ(Posts().size(), 2u);
    Document second = LastDocument();
    EXPECT_NE(second["session"]["key"], first["session"]["key"]) << "every session gets its own key";
    EXPECT_TRUE(second["session"]["games"].empty());
    EXPECT_EQ(second["session"]["nb_win"], 0);
}

// The first post is never answered, so its document still waits when the engine quits. Two posts
// in total show that a document already on its way is not sent again beside the new one.
TEST_F(SessionDocumentTest, QuitPostsTheSessionOnce) {
    Start();
    Run(1);
    Background();
    Foreground();
    Run(1);
    engine->Quit();
    EXPECT_EQ(Posts().size(), 2u) << "one post per session; the first is still on its way";
    Document doc = LastDocument();
    EXPECT_EQ(doc["session"]["fps_no_ads"], 60);
}

TEST_F(SessionDocumentTest, CustomEventsAreCountedWithinBounds) {
    Start();
    LogCapture log;
    // 64 and -1 lie just outside both ends of the range. The message does not carry the ID, so
    // both calls log the same text and it is counted twice.
    analyticsManager().AddCustomEvent(64, 1);
    analyticsManager().AddCustomEvent(-1, 1);
    EXPECT_EQ(log.Count("[Analytics Manager] The custom event ID  you are trying to send is out of bounds. Please have "
                        "it between 0 and 63 included"),
              2);
    analyticsManager().AddCustomEvent(6, 1);
    analyticsManager().AddCustomEvent(6, 1);
    analyticsManager().AddCustomEvent(0, 3);
    analyticsManager().AddCustomEvent(63, 1);
    Background();
    // Events appear in order of first use, and amounts add up: 1 + 1 for event 6, and 3 at once
    // for event 0. Comparing the whole dump also shows that the two refused IDs left no entry.
    EXPECT_EQ(LastDocument()["session"]["events"].dump(),
              R"({"custom_event_6":2,"custom_event_0":3,"custom_event_63":1})");
}

TEST_F(SessionDocumentTest, AttributionSwitchedOffLeavesTheMmpEmpty) {
    config->MmpAttribution = false;
    Start();
    Background();
    EXPECT_EQ(LastDocument()["session"]["mmp"], "");
}

// The second session has about 60 frames in 1 s of running. If the 30 s pause counted as frame
// time, the rate would come out near 2 instead of 60.
TEST_F(SessionDocumentTest, LongPauseDoesNotLowerTheFrameRate) {
    Start();
    Run(2);
    Background();
    // Moves time on without running a frame, as when the application is suspended.
    engine->virtualClock()->Advance(30);
    Foreground();
    Run(1);
    Background();
    EXPECT_EQ(LastDocument()["session"]["fps_no_ads"], 60);
}

TEST_F(SessionDocumentTest, FullScreenAdsAreCountedApart) {
    // Both settings are made before the start: no waiting time between interstitials, and no
    // banners beside them.
    config->InterstitialInterval = 0;
    config->UseBanners = false;
    Start();
    RunUntilAdsReady();
    // Only the second call is required to show an ad. The single show event and single ad entry
    // checked below mean that the two calls together put up one ad.
    ads->ShowInterstitial(nullptr);
    ASSERT_TRUE(ads->ShowInterstitial(nullptr));
    Frame();
    Run(2);
    CloseAdWhenPossible();
    Run(1);
    Background();
    Document s = LastDocument()["session"];
    EXPECT_EQ(s["time_ads"], 2);
    EXPECT_EQ(s["fps_ads"], 60);
    EXPECT_EQ(s["events"]["interstitial_show"], 1);
    ASSERT_EQ(s["ads_interstitial"].size(), 1u);
    EXPECT_EQ(s["ads_interstitial"][0]["network_name"], "LocalHouseAds");
    EXPECT_EQ(s["ads_interstitial"][0]["country_code"], "FR");
    // The ad run and the run after it alone last 3 s, so a value under 2000 ms is possible only if
    // the ad's time is left out.
    EXPECT_LT(s["playtime"].get<int>(), 2000) << "game time stood still under the ad";
}

TEST_F(SessionDocumentTest, DevelopmentModeSendsToTheDevelopmentBase) {
    Start();
    EXPECT_EQ(RequestManager::GetUrlEmpty("analytics/session"), config->ApiUrlProd + "6/analytics/session");
    // A static switch that outlives the test, so it is set back before the end. The background
    // post has to be made while it is still on, since the address is chosen when the request is
    // built.
    RequestManager::DEV_MODE = true;
    EXPECT_EQ(RequestManager::GetUrlEmpty("analytics/session"), config->ApiUrlDev + "6/analytics/session");
    // Passing true picks the production base even while development mode is on.
    EXPECT_EQ(RequestManager::GetUrlEmptyStatic("analytics/session", true), config->ApiUrlProd + "6/analytics/session");
    Background();
    RequestManager::DEV_MODE = false;
    EXPECT_EQ(Posts().back()->url(), config->ApiUrlDev + "6/analytics/session");
}

}  // namespace
