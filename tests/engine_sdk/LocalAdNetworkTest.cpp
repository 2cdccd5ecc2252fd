// The local ad network's state machine on the engine's virtual clock.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/sdk/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace wisp;

// Drives LocalAdNetwork through start-up, loading, showing, closing, rewards, banners and consent.
// The fixture installs a network with fixed timings, and its listeners append each notification to
// notes, keeping errors and paid impressions in lists of their own. The usual path is to
// initialise, load an ad and let its latency pass, show it, then step once more, because
// notifications arrive on a following frame and not inside the call. Comparing notes as a whole
// list checks the order and also that nothing extra was sent.
const std::string kInter = "inter-unit", kRewarded = "rewarded-unit", kBanner = "banner-unit";

// Takes chance out of the settings: a fill rate of 1 lets loads succeed, and equal revenue bounds
// leave one possible value, so tests can expect exact results. Closing at 5 s and rewarding at 10
// s leave a gap in which a rewarded ad can be closed without earning anything.
LocalAdSettings Deterministic() {
    LocalAdSettings s;
    s.initializationSeconds = 0.5;
    s.configuration = {"DE", ConsentGeography::Gdpr};
    s.networks = {{"TestNetwork", "test-placement"}};
    s.reward = {"gems", 3};
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
        // Must be a reference, so that the assignments below change s and not a copy.
        LocalAdFormatSettings& format = s.format(f);
        format.loadSeconds = 1;
        format.fillRate = 1;
        format.closeAfterSeconds = 5;
        format.revenueMin = format.revenueMax = 0.00004;
    }
    s.rewarded.rewardAfterSeconds = 10;
    // Has to follow the loop, which has just set the banner's load time to 1 s.
    s.banner.loadSeconds = 0.5;
    s.banner.refreshSeconds = 30;
    return s;
}

class LocalAdNetworkTest : public testing::Test {
protected:
    // Members are built in the order they are declared, so the engine exists before the
    // initialiser of ads installs the network.
    Engine engine;
    // Install takes the network over through the unique_ptr and hands back the base type; the
    // downcast holds because the object is created right here as a LocalAdNetwork.
    LocalAdNetwork& ads =
        static_cast<LocalAdNetwork&>(AdNetwork::Install(std::make_unique<LocalAdNetwork>(Deterministic())));
    // Notifications in order of arrival, as format label and event, such as "INTER loaded". Tests
    // clear the list to look only at what follows.
    std::vector<std::string> notes;
    std::vector<AdInfo> revenues;
    // Load and display failures share this list, so back() is the latest of either kind.
    std::vector<AdError> errors;

    // Subscribes before the test body runs, so that no notification is missed. The listeners write
    // into the fixture's vectors through this and therefore need the fixture alive whenever the
    // network notifies.
    void SetUp() override {
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
            AdEvents& ev = ads.events(f);
            std::string label = AdFormatLabel(f);
            // Captures label by value: the listeners run long after this pass of the loop has
            // ended, when a reference to its local would dangle.
            auto note = [this, label](const char* what) { notes.push_back(label + " " + what); };
            ev.onLoaded.Add([note](const std::string&, const AdInfo&) { note("loaded"); });
            ev.onLoadFailed.Add([this, note](const std::string&, const AdError& e) {
                errors.push_back(e);
                note("load failed");
            });
            ev.onDisplayed.Add([note](const std::string&, const AdInfo&) { note("displayed"); });
            ev.onDisplayFailed.Add([this, note](const std::string&, const AdError& e, const AdInfo&) {
                errors.push_back(e);
                note("display failed");
            });
            ev.onClicked.Add([note](const std::string&, const AdInfo&) { note("clicked"); });
            ev.onRevenuePaid.Add([this, note](const std::string&, const AdInfo& ad) {
                revenues.push_back(ad);
                note("revenue");
            });
            ev.onHidden.Add([note](const std::string&, const AdInfo&) { note("hidden"); });
            ev.onRewardReceived.Add([note](const std::string&, const AdReward&, const AdInfo&) { note("reward"); });
        }
    }
    // The time scale is set through a static call and outlasts the fixture. Resetting it here also
    // covers a test that froze time and then stopped at a failed assertion.
    void TearDown() override { Time::SetTimeScale(1); }

    // Moves 0.6 s, just past the 0.5 s start-up time. Without it, loads fail with kNotInitialized.
    void Initialise() {
        ads.Initialize();
        engine.Advance(0.6);
    }
    // Waits 1.1 s to cover the 1 s latency of interstitial and rewarded ads, then empties notes so
    // that the caller sees only later events. The clock moves for the whole network, so a banner
    // can load or refresh meanwhile. A failed ASSERT_TRUE leaves only this helper; the calling
    // test carries on.
    void LoadReady(AdFormat format, const std::string& unit) {
        ads.Load(format, unit);
        engine.Advance(1.1);
        ASSERT_TRUE(ads.IsReady(format, unit));
        notes.clear();
    }
};

// Looks either side of the 0.5 s start-up time: at 0.4 s no configuration has arrived, at 0.6 s it
// has. The early Load is answered with an error and is not held back until start-up is done.
TEST_F(LocalAdNetworkTest, InitialisesAsynchronouslyWithItsConfiguration) {
    std::vector<AdSdkConfiguration> ready;
    ads.onInitialized.Add([&](const AdSdkConfiguration& c) { ready.push_back(c); });
    ads.Load(AdFormat::Interstitial, kInter);
    ads.Initialize();
    ads.Initialize();
    EXPECT_FALSE(ads.IsInitialized());
    engine.Advance(0.4);
    EXPECT_TRUE(ready.empty());
    EXPECT_EQ(notes, std::vector<std::string>{"INTER load failed"});  // loading before start-up fails
    EXPECT_EQ(errors.at(0).code, AdError::kNotInitialized);
    engine.Advance(0.2);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(ready[0].countryCode, "DE");
    EXPECT_EQ(ready[0].consentGeography, ConsentGeography::Gdpr);
    // Time enough for a second start-up to finish, had the repeated Initialize begun one.
    engine.Advance(2);
    EXPECT_EQ(ready.size(), 1u);
}

// Checks at 0.9 s and 1.1 s, either side of the 1 s latency. Two Load calls must give a single
// loaded note.
TEST_F(LocalAdNetworkTest, LoadTakesItsLatency) {
    Initialise();
    ads.Load(AdFormat::Interstitial, kInter);
    ads.Load(AdFormat::Interstitial, kInter);  // already loading: ignored
    engine.Advance(0.9);
    EXPECT_FALSE(ads.IsReady(AdFormat::Interstitial, kInter));
    EXPECT_TRUE(notes.empty());
    engine.Advance(0.2);
    EXPECT_TRUE(ads.IsReady(AdFormat::Interstitial, kInter));
    // Readiness belongs to format and unit together, so the same unit name under another format is
    // not ready.
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded, kInter));
    EXPECT_EQ(notes, std::vector<std::string>{"INTER loaded"});
}

// Changes the live settings between two loads, without installing a new network. A load that found
// no ad must leave the unit free to be loaded again.
TEST_F(LocalAdNetworkTest, NoFillFailsTheLoadAndALaterRetryCanFill) {
    Initialise();
    ads.settings().rewarded.fillRate = 0;
    ads.Load(AdFormat::Rewarded, kRewarded);
    engine.Advance(1.1);
    EXPECT_EQ(notes, std::vector<std::string>{"REWARDED load failed"});
    EXPECT_EQ(errors.at(0).code, AdError::kNoFill);
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded, kRewarded));

    ads.settings().rewarded.fillRate = 1;
    ads.Load(AdFormat::Rewarded, kRewarded);
    engine.Advance(1.1);
    EXPECT_TRUE(ads.IsReady(AdFormat::Rewarded, kRewarded));
    EXPECT_EQ(notes.back(), "REWARDED loaded");
}

// Makes 60 loads at a fill rate of one half, twice from the same seed, and expects the same
// pattern of hits and misses. That holds only if the draws come from Random and each run uses up
// the same numbers.
TEST_F(LocalAdNetworkTest, FillRateDrawsFromTheEngineGenerator) {
    Initialise();
    ads.settings().interstitial.fillRate = 0.5;
    ads.settings().interstitial.loadSeconds = 0;
    // Builds a string with one digit per load, 1 for filled and 0 for not. The prefix gives each
    // run its own units, since those filled in the first run are never shown and would still hold
    // their ads in the second.
    auto outcomes = [&](const std::string& prefix) {
        std::string filled;
        for (int i = 0; i < 60; ++i) {
            ads.Load(AdFormat::Interstitial, prefix + std::to_string(i));
            // The load time is 0 here, so a single frame settles the load.
            engine.Step();
            filled += ads.IsReady(AdFormat::Interstitial, prefix + std::to_string(i)) ? '1' : '0';
        }
        return filled;
    };
    Random::Seed(42);
    std::string first = outcomes("a");
    Random::Seed(42);
    EXPECT_EQ(outcomes("b"), first);
    // About 30 of the 60 loads should fill. The standard deviation is about 3.9, so the limits of
    // 15 and 45 catch a rate stuck near 0 or 1 without tying the test to one exact sequence.
    auto fills = std::count(first.begin(), first.end(), '1');
    EXPECT_GT(fills, 15);
    EXPECT_LT(fills, 45);
}

TEST_F(LocalAdNetworkTest, InterstitialStaysOnScreenUntilClosedAfterItsCountdown) {
    Initialise();
    LoadReady(AdFormat::Interstitial, kInter);
    ads.Show(AdFormat::Interstitial, kInter);
    EXPECT_TRUE(notes.empty());  // never inside the call
    // Show takes the ad out of the ready state at once, although its display is announced a frame
    // later.
    EXPECT_FALSE(ads.IsReady(AdFormat::Interstitial, kInter));
    engine.Step();
    EXPECT_EQ(notes, (std::vector<std::string>{"INTER displayed", "INTER revenue"}));

    AdOverlay view = ads.overlay();
    EXPECT_TRUE(view.fullScreen);
    EXPECT_EQ(view.title, Deterministic().interstitial.title);
    EXPECT_FALSE(view.closeButtonVisible);
    // The tolerance leaves room for the frame that has already run since the ad appeared.
    EXPECT_NEAR(view.closeCountdown, 5.0f, 0.05f);
    engine.Advance(3);
    EXPECT_NEAR(ads.overlay().closeCountdown, 2.0f, 0.05f);
    ads.TapClose();  // no close button yet
    // Brings the time on screen to about 4.9 s, still short of 5 s. The early TapClose must be
    // dropped, not remembered: no hidden note may appear now or when the button does.
    engine.Advance(1.9);
    EXPECT_EQ(notes.size(), 2u);
    EXPECT_FALSE(ads.overlay().closeButtonVisible);

    // Crosses the 5 s mark at about 5.1 s. The countdown then stops at exactly 0 and does not turn
    // negative.
    engine.Advance(0.2);
    EXPECT_TRUE(ads.overlay().closeButtonVisible);
    EXPECT_EQ(ads.overlay().closeCountdown, 0.0f);
    ads.TapClose();
    // Two taps within one frame may close the ad only once, so a single hidden note is expected
    // below.
    ads.TapClose();
    EXPECT_EQ(notes.size(), 2u);
    engine.Step();
    EXPECT_EQ(notes, (std::vector<std::string>{"INTER displayed", "INTER revenue", "INTER hidden"}));
    EXPECT_FALSE(ads.overlay().fullScreen);
    EXPECT_FALSE(ads.IsReady(AdFormat::Interstitial, kInter));  // a new load is needed
}

// A game may freeze its own time while an ad is up, so the ad's timers must not depend on the time
// scale. In 10.2 s of real time both the 5 s close delay and the 10 s reward delay pass, while
// game time stands still.
TEST_F(LocalAdNetworkTest, CountdownAndRewardRunInRealTimeWhileGameTimeIsFrozen) {
    Initialise();
    LoadReady(AdFormat::Rewarded, kRewarded);
    ads.Show(AdFormat::Rewarded, kRewarded);
    engine.Step();
    Time::SetTimeScale(0);
    double gameTime = Time::timeAsDouble();
    engine.Advance(10.2);
    EXPECT_EQ(Time::timeAsDouble(), gameTime);
    EXPECT_TRUE(ads.overlay().closeButtonVisible);
    EXPECT_TRUE(ads.overlay().rewardEarned);
    ads.TapClose();
    engine.Step();
    EXPECT_EQ(notes, (std::vector<std::string>{"REWARDED displayed", "REWARDED revenue", "REWARDED reward",
                                               "REWARDED hidden"}));
}

// Looks either side of the 10 s reward time: 9.8 s leaves about 0.2 s, and another 0.3 s crosses
// it. The reward comes while the ad is still on screen, and closing afterwards adds no second one.
TEST_F(LocalAdNetworkTest, RewardedWatchedToTheEndEarnsTheRewardBeforeHiding) {
    Initialise();
    LoadReady(AdFormat::Rewarded, kRewarded);
    std::vector<AdReward> rewards;
    ads.events(AdFormat::Rewarded)
        .onRewardReceived.Add([&](const std::string& unit, const AdReward& r, const AdInfo& ad) {
            EXPECT_EQ(unit, kRewarded);
            EXPECT_EQ(ad.adUnitIdentifier, kRewarded);
            rewards.push_back(r);
        });
    ads.Show(AdFormat::Rewarded, kRewarded);
    engine.Advance(9.8);
    EXPECT_TRUE(rewards.empty());
    EXPECT_NEAR(ads.overlay().rewardCountdown, 0.2f, 0.05f);
    engine.Advance(0.3);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].label, "gems");
    EXPECT_EQ(rewards[0].amount, 3);
    ads.TapClose();
    engine.Step();
    EXPECT_EQ(notes.back(), "REWARDED hidden");
    EXPECT_EQ(rewards.size(), 1u);
}

// At 6 s the 5 s close delay is over but the 10 s reward is not due.
TEST_F(LocalAdNetworkTest, RewardedClosedEarlyEarnsNothing) {
    Initialise();
    LoadReady(AdFormat::Rewarded, kRewarded);
    ads.Show(AdFormat::Rewarded, kRewarded);
    engine.Advance(6);
    ASSERT_TRUE(ads.overlay().closeButtonVisible);
    EXPECT_FALSE(ads.overlay().rewardEarned);
    ads.TapClose();
    // Runs on to about 16 s, past the reward time, to show that closing cancels the reward and
    // does not leave it pending.
    engine.Advance(10);
    EXPECT_EQ(notes, (std::vector<std::string>{"REWARDED displayed", "REWARDED revenue", "REWARDED hidden"}));
}

// The info sent with the revenue must describe the ad that was displayed, so the creative
// identifiers from both events are compared.
TEST_F(LocalAdNetworkTest, RevenueNotificationCarriesTheImpression) {
    Initialise();
    LoadReady(AdFormat::Interstitial, kInter);
    AdInfo displayed;
    ads.events(AdFormat::Interstitial).onDisplayed.Add([&](const std::string&, const AdInfo& ad) { displayed = ad; });
    ads.Show(AdFormat::Interstitial, kInter, "level-end");
    engine.Step();
    ASSERT_EQ(revenues.size(), 1u);
    // Copied, not referenced: the second impression is pushed into revenues, and if the vector
    // grows, a reference to its first element would dangle.
    AdInfo ad = revenues[0];
    EXPECT_EQ(ad.adUnitIdentifier, kInter);
    EXPECT_EQ(ad.adFormat, "INTER");
    EXPECT_EQ(ad.networkName, "TestNetwork");
    EXPECT_EQ(ad.networkPlacement, "test-placement");
    EXPECT_EQ(ad.placement, "level-end");
    EXPECT_FALSE(ad.creativeIdentifier.empty());
    EXPECT_EQ(ad.creativeIdentifier, displayed.creativeIdentifier);
    EXPECT_DOUBLE_EQ(ad.revenue, 0.00004);
    EXPECT_EQ(ad.countryCode, "DE");

    // The next ad is another creative, with a revenue drawn inside the set range.
    ads.settings().interstitial.revenueMin = 0.001;
    // The first ad has already reported its revenue, so the new bounds bear only on the next
    // impression.
    ads.settings().interstitial.revenueMax = 0.002;
    // Passes the 5 s countdown. Otherwise TapClose is ignored and the second Show fails, because a
    // full-screen ad is still up.
    engine.Advance(5.1);
    ads.TapClose();
    engine.Step();
    LoadReady(AdFormat::Interstitial, kInter);
    ads.Show(AdFormat::Interstitial, kInter);
    engine.Step();
    ASSERT_EQ(revenues.size(), 2u);
    EXPECT_NE(revenues[1].creativeIdentifier, ad.creativeIdentifier);
    EXPECT_GE(revenues[1].revenue, 0.001);
    EXPECT_LE(revenues[1].revenue, 0.002);
}

// Covers three failures that treat the loaded ad differently. With nothing loaded there is no ad
// to lose; when another full-screen ad is up, the refused one stays ready for later; when the
// display itself fails, the ad is used up and must be loaded again.
TEST_F(LocalAdNetworkTest, DisplayFailuresAreNotified) {
    Initialise();
    ads.Show(AdFormat::Interstitial, kInter);  // nothing loaded
    engine.Step();
    EXPECT_EQ(notes, std::vector<std::string>{"INTER display failed"});
    EXPECT_EQ(errors.back().code, AdError::kAdNotReady);

    LoadReady(AdFormat::Interstitial, kInter);
    LoadReady(AdFormat::Rewarded, kRewarded);
    ads.Show(AdFormat::Interstitial, kInter);
    ads.Show(AdFormat::Rewarded, kRewarded);  // one full-screen ad at a time
    engine.Step();
    EXPECT_EQ(notes, (std::vector<std::string>{"INTER displayed", "INTER revenue", "REWARDED display failed"}));
    EXPECT_TRUE(ads.IsReady(AdFormat::Rewarded, kRewarded));
    // The interstitial has to go first, or the next Show would fail because of it and not because
    // of displayFailureRate.
    engine.Advance(5.1);
    ads.TapClose();
    engine.Step();

    notes.clear();
    ads.settings().rewarded.displayFailureRate = 1;
    ads.Show(AdFormat::Rewarded, kRewarded);
    engine.Step();
    EXPECT_EQ(notes, std::vector<std::string>{"REWARDED display failed"});
    EXPECT_EQ(errors.back().code, AdError::kDisplayFailed);
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded, kRewarded));
    EXPECT_FALSE(ads.overlay().fullScreen);
}

// Keeps loading apart from earning: CreateBanner starts a load without a call to Load, but revenue
// is paid only once the ad becomes visible. Hiding and showing the same ad again pays nothing
// more.
TEST_F(LocalAdNetworkTest, BannerPaysAnImpressionOncePerAdShown) {
    Initialise();
    ads.CreateBanner(kBanner, BannerPosition::BottomCenter);
    ads.SetBannerPlacement(kBanner, "MY_BANNER_PLACEMENT");
    engine.Advance(0.6);
    EXPECT_EQ(notes, std::vector<std::string>{"BANNER loaded"});
    EXPECT_FALSE(ads.overlay().banner);  // loaded but hidden: no impression
    EXPECT_TRUE(revenues.empty());

    ads.ShowBanner(kBanner);
    engine.Step();
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_EQ(revenues[0].adFormat, "BANNER");
    EXPECT_EQ(revenues[0].placement, "MY_BANNER_PLACEMENT");
    AdOverlay view = ads.overlay();
    EXPECT_TRUE(view.banner);
    EXPECT_EQ(view.bannerRect.y, 0.0f);  // bottom

    ads.HideBanner(kBanner);
    EXPECT_FALSE(ads.overlay().banner);
    ads.ShowBanner(kBanner);
    engine.Step();
    EXPECT_EQ(revenues.size(), 1u);  // the same ad again

    notes.clear();
    // 30 s of refresh interval and 0.5 s of loading make 30.5 s, and a second refresh cannot fit
    // into this span.
    engine.Advance(30.5);  // refresh interval, then the load
    EXPECT_EQ(notes, (std::vector<std::string>{"BANNER loaded", "BANNER revenue"}));
    EXPECT_NE(revenues[1].creativeIdentifier, revenues[0].creativeIdentifier);

    // Hidden banners do not refresh; the new ad comes once shown again.
    ads.HideBanner(kBanner);
    notes.clear();
    // Longer than the 30 s interval, so a timer that took no notice of hiding would have loaded an
    // ad by now.
    engine.Advance(40);
    EXPECT_TRUE(notes.empty());
    ads.ShowBanner(kBanner);
    // The overdue refresh starts as soon as the banner is shown, so 0.6 s need only cover the 0.5
    // s load. Starting a fresh 30 s interval instead would fail here.
    engine.Advance(0.6);
    EXPECT_EQ(notes, (std::vector<std::string>{"BANNER loaded", "BANNER revenue"}));
}

// Tap returns true when the ads take the touch and false when it is left to the game. A
// full-screen ad takes touches anywhere, even over the banner, and its close button counts only
// once the countdown is over.
TEST_F(LocalAdNetworkTest, TapsGoToTheCloseButtonTheAdOrTheBanner) {
    Initialise();
    ads.CreateBanner(kBanner, BannerPosition::BottomCenter);
    ads.ShowBanner(kBanner);
    // The 1.1 s inside LoadReady also cover the banner's 0.5 s load, so the banner is on screen
    // for the taps below and its first notes are cleared.
    LoadReady(AdFormat::Interstitial, kInter);
    // Positions run from 0 to 1 with y = 0 at the bottom, so y = 0.04 falls on the bottom banner.
    EXPECT_TRUE(ads.Tap({0.5f, 0.04f}));
    EXPECT_FALSE(ads.Tap({0.5f, 0.5f}));  // the game's
    engine.Step();
    EXPECT_EQ(notes, std::vector<std::string>{"BANNER clicked"});

    ads.Show(AdFormat::Interstitial, kInter);
    engine.Step();
    notes.clear();
    AdOverlay view = ads.overlay();
    // The overlay gives the button's place even before it is visible, so the same point can be
    // tapped during the countdown and after it.
    glm::vec2 close{view.closeButton.x + view.closeButton.width / 2, view.closeButton.y + view.closeButton.height / 2};
    EXPECT_TRUE(ads.Tap(close));          // no close button yet: a tap on the ad
    EXPECT_TRUE(ads.Tap({0.5f, 0.04f}));  // the full-screen ad covers the banner
    engine.Advance(5.1);
    EXPECT_TRUE(ads.Tap(close));
    engine.Step();
    EXPECT_EQ(notes, (std::vector<std::string>{"INTER clicked", "INTER clicked", "INTER hidden"}));
}

// Each finished form adds one result: an empty optional when it completed, an error when it could
// not be shown. The three cases are a form that is answered, one that fails with a configured
// error and one that closes by its timer.
TEST_F(LocalAdNetworkTest, ConsentFormCompletesWhenClosedOrReportsItsError) {
    Initialise();
    std::vector<std::optional<AdError>> results;
    auto done = [&](const std::optional<AdError>& e) { results.push_back(e); };

    ads.ShowConsentFormForExistingUser(done);
    EXPECT_TRUE(ads.overlay().consentForm);
    EXPECT_TRUE(ads.Tap({0.5f, 0.5f}));  // modal
    // With the settings as they stand, waiting alone does not complete the form; it needs an
    // answer.
    engine.Advance(3);
    EXPECT_TRUE(results.empty());
    ads.AnswerConsentForm(true);
    EXPECT_TRUE(results.empty());
    engine.Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].has_value());
    EXPECT_FALSE(ads.overlay().consentForm);

    // A non-empty text makes the request fail: the form never appears, and the error still arrives
    // a frame later and not inside the call.
    ads.settings().consentFormError = "Consent management is not set up";
    ads.ShowConsentFormForExistingUser(done);
    EXPECT_FALSE(ads.overlay().consentForm);
    engine.Step();
    ASSERT_EQ(results.size(), 2u);
    ASSERT_TRUE(results[1].has_value());
    EXPECT_EQ(results[1]->message, "Consent management is not set up");

    // Left in place, the text would make the next form fail too, and the auto-close timer would go
    // untested.
    ads.settings().consentFormError.clear();
    ads.settings().consentFormAutoCloseSeconds = 1;
    ads.ShowConsentFormForExistingUser(done);
    engine.Advance(1.1);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results[2].has_value());
}

// Declining completes the form without an error, just as accepting does. The callback therefore
// does not tell the answer; it is read from hasUserConsent, which is empty until there is one.
TEST_F(LocalAdNetworkTest, ConsentFormTakesAcceptOrDeclineAndKeepsTheAnswer) {
    Initialise();
    EXPECT_FALSE(ads.hasUserConsent().has_value());
    int completed = 0;
    auto tapMiddle = [&](const NormalisedRect& r) { return ads.Tap({r.x + r.width / 2, r.y + r.height / 2}); };
    // Counts only completions without an error, so a failed form would leave the count short.
    ads.ShowConsentFormForExistingUser([&](const std::optional<AdError>& e) { completed += e ? 0 : 1; });
    AdOverlay form = ads.overlay();
    EXPECT_EQ(form.acceptText, "Accept");
    EXPECT_EQ(form.declineText, "Decline");
    // A point just inside the decline button's corner must not lie in the accept button too, or
    // one tap could count as the wrong answer.
    EXPECT_FALSE(form.acceptButton.Contains({form.declineButton.x + 0.01f, form.declineButton.y + 0.01f}));
    EXPECT_TRUE(tapMiddle(form.declineButton));
    engine.Step();
    EXPECT_EQ(completed, 1);
    // An optional holding false is not an empty one: the user was asked and said no.
    EXPECT_EQ(ads.hasUserConsent(), std::optional<bool>(false));

    ads.ShowConsentFormForExistingUser([&](const std::optional<AdError>& e) { completed += e ? 0 : 1; });
    EXPECT_TRUE(tapMiddle(ads.overlay().acceptButton));
    engine.Step();
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(ads.hasUserConsent(), std::optional<bool>(true));
    ads.SetHasUserConsent(false);  // an answer the app kept
    EXPECT_EQ(ads.hasUserConsent(), std::optional<bool>(false));
}

TEST_F(LocalAdNetworkTest, ScreenTextsComeFromTheAppWithEnglishWhereItHasNone) {
    Initialise();
    LoadReady(AdFormat::Rewarded, kRewarded);
    ads.Show(AdFormat::Rewarded, kRewarded);
    engine.Step();
    EXPECT_EQ(ads.overlay().rewardText, "Reward in 10 s");
    // The provider returns an empty string for a key it does not know, and the network then uses
    // its English text. The {0} in a translation is replaced by the seconds left.
    ads.SetTextProvider([](const std::string& key) -> std::string {
        if (key == "AD_REWARD_IN") return "Belohnung in {0} s";
        if (key == "AD_CONSENT_DECLINE") return "Ablehnen";
        return "";
    });
    // About 6.5 s of the 10 s remain, which the text rounds up to 7.
    engine.Advance(3.5);
    EXPECT_EQ(ads.overlay().rewardText, "Belohnung in 7 s");
    // Now about 10.5 s in, past the reward time. The provider has no text for this state, so
    // English appears again.
    engine.Advance(7);
    EXPECT_EQ(ads.overlay().rewardText, "Reward earned!");
    // A null callback is allowed. The rewarded ad is still open at this point, and the form's
    // texts are filled in all the same.
    ads.ShowConsentFormForExistingUser(nullptr);
    EXPECT_EQ(ads.overlay().declineText, "Ablehnen");
    EXPECT_EQ(ads.overlay().acceptText, "Accept");
}

TEST_F(LocalAdNetworkTest, ABannerUnderAFullScreenAdEarnsNothingAndStoppedRefreshWaits) {
    Initialise();
    ads.CreateBanner(kBanner, BannerPosition::BottomCenter);
    ads.ShowBanner(kBanner);
    engine.Advance(0.6);
    ASSERT_EQ(revenues.size(), 1u);

    // A refresh that loads while an interstitial covers the banner is paid once it is seen.
    LoadReady(AdFormat::Interstitial, kInter);
    ads.Show(AdFormat::Interstitial, kInter);
    engine.Step();
    revenues.clear();
    // Counted from its creation, the banner appeared at about 0.5 s and about 31.7 s have gone by
    // at the end of this wait. The refresh due at about 30.5 s has thus had its 0.5 s to load. The
    // interstitial's 5 s countdown is over too, so TapClose works.
    engine.Advance(30);  // the refresh falls due and its ad loads, under the interstitial
    EXPECT_TRUE(std::none_of(revenues.begin(), revenues.end(), [](const AdInfo& a) { return a.adFormat == "BANNER"; }));
    ads.TapClose();
    engine.Step();
    // Two frames leave room for the interstitial to go first and for the uncovered banner to be
    // paid after it.
    engine.Step();
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_EQ(revenues[0].adFormat, "BANNER");

    // With auto refresh stopped, no new ad loads; started again, the refresh that fell due comes.
    ads.StopBannerAutoRefresh(kBanner);
    notes.clear();
    engine.Advance(40);
    EXPECT_TRUE(notes.empty());
    ads.StartBannerAutoRefresh(kBanner);
    // Covers only the 0.5 s load, so the overdue refresh must start at once and not after another
    // 30 s.
    engine.Advance(0.6);
    EXPECT_EQ(notes, (std::vector<std::string>{"BANNER loaded", "BANNER revenue"}));
}

// These calls work before Initialize and take effect without a frame being stepped. Setting a
// parameter again replaces its value, and a parameter that was never set reads as empty text.
TEST_F(LocalAdNetworkTest, StartUpSettingsAndMediationDebugger) {
    ads.SetUserId("device-123");
    ads.SetVerboseLogging(true);
    ads.SetExtraParameter("disable_all_logs", "false");
    ads.SetExtraParameter("disable_all_logs", "true");
    EXPECT_EQ(ads.userId(), "device-123");
    EXPECT_TRUE(ads.verboseLogging());
    EXPECT_EQ(ads.extraParameter("disable_all_logs"), "true");
    EXPECT_EQ(ads.extraParameter("missing"), "");
    EXPECT_FALSE(ads.mediationDebuggerShown());
    ads.ShowMediationDebugger();
    EXPECT_TRUE(ads.mediationDebuggerShown());
    EXPECT_TRUE(ads.overlay().mediationDebugger);
    ads.CloseMediationDebugger();
    EXPECT_FALSE(ads.mediationDebuggerShown());
}

}  // namespace
