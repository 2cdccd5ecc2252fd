// The bottom banner with its background, and revenue reporting: the session ad records and the
// "ad_impression" event once the amounts of one format, network and country reach 0.0001,
// with the running sums kept across a restart.
#include "support/KitFixture.h"

#include "engine/log/Log.h"
#include "engine/sdk/AdOverlay.h"
#include "kit/core/KSDataManager.h"
#include "kit/services/AnalyticsManager.h"
#include "kit/services/I18nManager.h"

using namespace wisp;

namespace {

// Tests drive the ads manager in two ways: through the simulated network, with real loads, clicks
// and closes, or through Pay, which hands over an exact amount. Results are read from the session
// records, the stored sums and the ad_impression events.
class BannerAndRevenueTest : public KitFixture {
protected:
    BannerAndRevenueTest() { UseQuickAds(); }

    // Format, network and country together form the key of the running sum, so the defaults with
    // INTER land under INTERLocalHouseAdsFR. The unit name is derived from the format and is not
    // part of that key.
    static AdInfo Impression(const std::string& format, double revenue, const std::string& network = "LocalHouseAds") {
        AdInfo info;
        info.adUnitIdentifier = "unit-" + format;
        info.adFormat = format;
        info.networkName = network;
        info.networkPlacement = "house-1";
        info.placement = "";
        info.creativeIdentifier = "creative-7";
        info.revenue = revenue;
        info.countryCode = "FR";
        return info;
    }
    // Calls the revenue handler directly, without showing an ad, so a test can choose amounts to
    // either side of the threshold.
    void Pay(const AdInfo& info) { ads->OnAdRevenuePaidEventAnalytics(info.adUnitIdentifier, info); }
    std::map<std::string, double> StoredTable() const { return hub().dataManager->GetRedRockRevenue(); }
    // Loaded banners count as shown.
    int CountBannerLoads() const {
        // Session events are a list of names with counts, and a name that has not occurred is
        // missing from it, hence the 0 below.
        for (const auto& [name, n] : hub().analyticsManager->GetSession().events)
            if (name == "banner_show") return n;
        return 0;
    }
    // Shows an interstitial, closes it and checks that the callback ran exactly once. A failed
    // ASSERT leaves this helper but not the calling test.
    void ShowInterstitial() {
        int runs = 0;
        ASSERT_TRUE(ads->ShowInterstitial([&runs] { ++runs; }));
        Frame();
        CloseAdWhenPossible();
        ASSERT_EQ(runs, 1);
    }
};

TEST_F(BannerAndRevenueTest, BannerShowsWithItsBackgroundAndHides) {
    Start();
    LogCapture log;
    // Passing false asks for the banner to be shown. Before the SDK is ready that request must end
    // in a warning, with the background still off.
    ads->HideBanner(false);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Vantor][CONFIG][Ads] not init")) << "before the SDK is ready";
    EXPECT_FALSE(ads->iBanner->entity().activeSelf());

    RunUntilAdsReady();
    // The banner appears without a further request once the ads are ready. Network banner and
    // background are checked in pairs because they have to switch together.
    EXPECT_TRUE(network->overlay().banner);
    EXPECT_TRUE(ads->iBanner->entity().activeSelf());
    ads->HideBanner(true);
    EXPECT_FALSE(network->overlay().banner);
    EXPECT_FALSE(ads->iBanner->entity().activeSelf());
    ads->HideBanner(false);
    EXPECT_TRUE(network->overlay().banner);
    EXPECT_TRUE(ads->iBanner->entity().activeSelf());
}

TEST_F(BannerAndRevenueTest, BannerCountsLoadsClicksAndImpressionsInTheSession) {
    Start();
    RunUntilAdsReady();
    network->ClickBanner();
    Frame();
    SessionData& session = hub().analyticsManager->GetSession();
    auto count = [&](const std::string& name) {
        for (const auto& [key, n] : session.events)
            if (key == name) return n;
        return 0;
    };
    EXPECT_EQ(count("banner_show"), 1);
    EXPECT_EQ(count("banner_click"), 1);
    ASSERT_EQ(session.ads_banner.size(), 1u);
    const AdData& ad = session.ads_banner[0];
    EXPECT_FLOAT_EQ(ad.revenue, 0.00004f);
    EXPECT_EQ(ad.country_code, "FR");
    // The currency stays unset in the session record, although the ad_impression event states USD.
    EXPECT_FALSE(ad.currency.has_value());
    EXPECT_EQ(ad.network_name, "LocalHouseAds");
    EXPECT_EQ(ad.ad_unit_id, config->AndroidBanner);
    EXPECT_EQ(ad.placement, "MY_BANNER_PLACEMENT");
}

// An explicit True or False wins over the configuration, and NoOverride hands the choice back to
// it. The last step shows False beating a configuration that asks for transparency.
TEST_F(BannerAndRevenueTest, BackgroundFollowsTheOverrideThenTheConfiguration) {
    using O = AdsManager::BooleanOverride;
    Start();
    RunUntilAdsReady();
    EXPECT_EQ(ads->iBanner->color, colors::White);
    ads->SetBannerTransparencyOverride(O::True);
    EXPECT_EQ(ads->iBanner->color, colors::Clear);
    ads->SetBannerTransparencyOverride(O::NoOverride);
    EXPECT_EQ(ads->iBanner->color, colors::White);
    config->TransparentBannerBackground = true;
    // Set again so that the colour is worked out from the setting just changed.
    ads->SetBannerTransparencyOverride(O::NoOverride);
    EXPECT_EQ(ads->iBanner->color, colors::Clear);
    ads->SetBannerTransparencyOverride(O::False);
    EXPECT_EQ(ads->iBanner->color, colors::White);
}

TEST_F(BannerAndRevenueTest, SmallAmountsAddUpPerFormatNetworkAndCountry) {
    // A real banner would pay revenue of its own into the table, so banners are off and the sums
    // hold just what the test pays.
    config->UseBanners = false;
    Start();
    RunUntilAdsReady();
    Pay(Impression("INTER", 0.00004));
    EXPECT_NEAR(StoredTable()["INTERLocalHouseAdsFR"], 0.00004, 1e-12);
    Pay(Impression("INTER", 0.00004));
    EXPECT_NEAR(StoredTable()["INTERLocalHouseAdsFR"], 0.00008, 1e-12);
    // Two payments make 0.00008, still below 0.0001, so the amount is kept and nothing is sent.
    EXPECT_TRUE(AdImpressions().empty());

    Pay(Impression("INTER", 0.00004));
    auto events = AdImpressions();
    ASSERT_EQ(events.size(), 1u);
    // Comparing the dumped text of ordered JSON checks the order of the fields as well. The value
    // is copied from the event because the sum may carry a rounding error; it is checked with a
    // tolerance below.
    EXPECT_EQ(events[0].dump(), nlohmann::ordered_json({{"ad_platform", "AppLovin"},
                                                        {"ad_source", "LocalHouseAds"},
                                                        {"ad_unit_name", "unit-INTER"},
                                                        {"ad_format", "INTER"},
                                                        {"value", events[0]["value"]},
                                                        {"currency", "USD"}})
                                    .dump());
    EXPECT_NEAR(events[0]["value"].get<double>(), 0.00012, 1e-12);
    // Sending the sum removes its entry, so the next small payment starts again from zero.
    EXPECT_EQ(StoredTable().count("INTERLocalHouseAdsFR"), 0u);
}

TEST_F(BannerAndRevenueTest, ThresholdCases) {
    config->UseBanners = false;
    Start();
    RunUntilAdsReady();
    // A large amount goes out at once with its own value; exactly the threshold too.
    Pay(Impression("REWARDED", 0.002));
    // The other network name gives this payment a sum of its own. It therefore meets the threshold
    // with exactly 0.0001, which shows that the bound is inclusive.
    Pay(Impression("REWARDED", 0.0001, "Partner"));
    auto events = AdImpressions("REWARDED");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_DOUBLE_EQ(events[0]["value"].get<double>(), 0.002);
    EXPECT_DOUBLE_EQ(events[1]["value"].get<double>(), 0.0001);

    // A stored banner amount is not added to an interstitial of the same network and country.
    Pay(Impression("BANNER", 0.00005));
    // Together the two amounts would make 0.00011 and pass the threshold, so an event here would
    // mean that the formats share a sum.
    Pay(Impression("INTER", 0.00006));
    EXPECT_TRUE(AdImpressions("INTER").empty());
    EXPECT_NEAR(StoredTable()["BANNERLocalHouseAdsFR"], 0.00005, 1e-12);
    EXPECT_NEAR(StoredTable()["INTERLocalHouseAdsFR"], 0.00006, 1e-12);
}

TEST_F(BannerAndRevenueTest, ThreeInterstitialImpressionsReachTheThresholdAcrossARestart) {
    config->UseBanners = false;
    // No waiting time between interstitials, so that the second can follow shortly after the
    // first.
    config->InterstitialInterval = 0;
    Start();
    RunUntilAdsReady();
    int arm = 0;
    // The first request of a run shows no ad: three requests are made before the restart, but two
    // records are counted. The same call is needed again after the restart.
    ads->ShowInterstitial([&arm] { ++arm; });
    ShowInterstitial();
    Run(0.5);
    ShowInterstitial();
    SessionData& session = hub().analyticsManager->GetSession();
    ASSERT_EQ(session.ads_interstitial.size(), 2u);
    EXPECT_EQ(session.ads_interstitial[0].ad_unit_id, config->AndroidInterstitial);
    EXPECT_TRUE(AdImpressions().empty());

    Restart();
    // Read before any new ad is shown: the 0.00008 from two impressions of 0.00004 has come
    // through the restart. The third brings it to 0.00012 and sends the event.
    EXPECT_NEAR(StoredTable()["INTERLocalHouseAdsFR"], 0.00008, 1e-12);
    RunUntilAdsReady();
    ads->ShowInterstitial([&arm] { ++arm; });
    ShowInterstitial();
    auto events = AdImpressions("INTER");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0]["value"].get<double>(), 0.00012, 1e-12);
    EXPECT_EQ(events[0]["ad_unit_name"], config->AndroidInterstitial);
    EXPECT_EQ(StoredTable().count("INTERLocalHouseAdsFR"), 0u);
}

TEST_F(BannerAndRevenueTest, ConsentOutsideTheGdprRegionOpensThePrivacyPage) {
    Start();
    RunUntilAdsReady();
    // With no consent form to offer, the request leads straight to the configured privacy address.
    ads->DisplayGDPR();
    ASSERT_EQ(application->openedUrls().size(), 1u);
    EXPECT_EQ(application->openedUrls()[0], config->DataPrivacyUrl);
    EXPECT_FALSE(network->overlay().consentForm);
}

TEST_F(BannerAndRevenueTest, ConsentInTheGdprRegionShowsTheFormAndFallsBackToThePageOnError) {
    // Set before Start, so that the region is already known when the SDK starts up.
    adSettings->configuration.consentGeography = ConsentGeography::Gdpr;
    Start();
    RunUntilAdsReady();
    ads->DisplayGDPR();
    EXPECT_TRUE(network->overlay().consentForm);
    network->AnswerConsentForm(true);
    Run(0.1);
    EXPECT_TRUE(application->openedUrls().empty());

    // The error is set after one successful form, so the single opened address below must come
    // from this second request.
    network->settings().consentFormError = "form unavailable";
    ads->DisplayGDPR();
    Run(0.1);
    ASSERT_EQ(application->openedUrls().size(), 1u);
    EXPECT_EQ(application->openedUrls()[0], config->DataPrivacyUrl);
}

TEST_F(BannerAndRevenueTest, ABannerCoveredByAFullScreenAdNeitherRefreshesNorEarns) {
    adSettings->banner.refreshSeconds = 1;
    Start();
    RunUntilAdsReady();
    SessionData& session = hub().analyticsManager->GetSession();
    // With a refresh every second, 2.5 seconds give the first load and two refreshes, hence at
    // least three records.
    Run(2.5);
    ASSERT_GE(session.ads_banner.size(), 3u) << "uncovered, the banner earns with every refresh";

    ASSERT_TRUE(ads->ShowRewarded([](bool) {}));
    Frame();
    ASSERT_TRUE(network->overlay().fullScreen);
    size_t atCover = session.ads_banner.size();
    int loadsAtCover = CountBannerLoads();
    // Five refreshes would fall due in this time if the cover did not hold them back.
    Run(5);  // watched, and left on screen
    EXPECT_EQ(session.ads_banner.size(), atCover);
    EXPECT_EQ(CountBannerLoads(), loadsAtCover);

    CloseAdWhenPossible();
    Run(0.3);  // the refresh that fell due meanwhile comes now
    // The missed refreshes are not made up one by one: a single one follows when the ad closes,
    // then the usual rhythm resumes.
    EXPECT_EQ(session.ads_banner.size(), atCover + 1);
    Run(2);
    EXPECT_GE(session.ads_banner.size(), atCover + 3) << "and refreshing goes on";
}

TEST_F(BannerAndRevenueTest, TheConsentAnswerIsKeptAndPassedOn) {
    adSettings->configuration.consentGeography = ConsentGeography::Gdpr;
    Start();
    RunUntilAdsReady();
    // No answer yet is a state of its own, distinct from a refusal; that is why an empty optional
    // is expected here and not false.
    EXPECT_FALSE(network->hasUserConsent().has_value());
    EXPECT_FALSE(hub().dataManager->GetAdsConsent().has_value());

    ads->DisplayGDPR();
    AdOverlay form = network->overlay();
    ASSERT_TRUE(form.consentForm);
    // The player's tap on Decline, as the desktop passes it on.
    EXPECT_TRUE(network->Tap(
        {form.declineButton.x + form.declineButton.width / 2, form.declineButton.y + form.declineButton.height / 2}));
    Run(0.1);
    EXPECT_FALSE(network->overlay().consentForm);
    EXPECT_EQ(hub().dataManager->GetAdsConsent(), std::optional<bool>(false));
    // The last record counts here, since earlier calls are recorded in the same list.
    EXPECT_EQ(attribution->records().back()["call"], "opt_out");
    EXPECT_TRUE(application->openedUrls().empty());

    // After a restart the answer holds from the start, for the network and for attribution.
    Restart();
    // Checked before the ads are ready: the stored refusal must reach the network early, not after
    // the first ads are on their way.
    EXPECT_EQ(network->hasUserConsent(), std::optional<bool>(false));
    RunUntilAdsReady();
    EXPECT_EQ(attribution->records().back()["call"], "opt_out");

    // The form can be opened again after a refusal, and the later answer replaces the stored one
    // and is passed to attribution as well.
    ads->DisplayGDPR();
    network->AnswerConsentForm(true);
    Run(0.1);
    EXPECT_EQ(hub().dataManager->GetAdsConsent(), std::optional<bool>(true));
    EXPECT_EQ(attribution->records().back()["call"], "opt_in");
}

TEST_F(BannerAndRevenueTest, TheNetworksScreensSpeakTheGamesLanguage) {
    adSettings->configuration.consentGeography = ConsentGeography::Gdpr;
    Start();
    RunUntilAdsReady();
    // The language is chosen before the form opens, and the network's own texts for the form and
    // the reward are expected to follow it.
    hub().i18nManager->SetLanguage("FR");
    ads->DisplayGDPR();
    AdOverlay form = network->overlay();
    EXPECT_EQ(form.consentTitle, "Votre vie privée");
    EXPECT_EQ(form.acceptText, "Accepter");
    EXPECT_EQ(form.declineText, "Refuser");
    network->AnswerConsentForm(true);
    Run(0.1);

    ASSERT_TRUE(ads->ShowRewarded([](bool) {}));
    Frame();
    EXPECT_EQ(network->overlay().rewardText, "Récompense dans 2 s");
    // Just past the two seconds announced, so the countdown has given way to the text for an
    // earned reward.
    Run(2.1);
    EXPECT_EQ(network->overlay().rewardText, "Récompense obtenue !");
}

}  // namespace
