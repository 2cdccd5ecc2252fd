// The bottom banner with its background, and revenue reporting: the session ad records and the
// "ad_impression" event once the amounts of one format, network and country reach 0.0001,
// with the running sums kept across a restart.
#include "KitHarness.h"

#include "engine/log/Log.h"
#include "engine/sdk/AdOverlay.h"
#include "kit/core/KSDataManager.h"
#include "kit/services/AnalyticsManager.h"
#include "kit/services/I18nManager.h"

using namespace wisp;

namespace {

class BannerAndRevenueTest : public testing::Test {
protected:
    KitHarness kit;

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
    void Pay(const AdInfo& info) { kit.ads->OnAdRevenuePaidEventAnalytics(info.adUnitIdentifier, info); }
    std::map<std::string, double> StoredTable() const { return kit.hub->dataManager->GetRedRockRevenue(); }
    // Loaded banners count as shown.
    int CountBannerLoads() const {
        for (const auto& [name, n] : kit.hub->analyticsManager->GetSession().events)
            if (name == "banner_show") return n;
        return 0;
    }
    void ShowInterstitial() {
        int runs = 0;
        ASSERT_TRUE(kit.ads->ShowInterstitial([&runs] { ++runs; }));
        kit.Frame();
        kit.CloseAdWhenPossible();
        ASSERT_EQ(runs, 1);
    }
};

TEST_F(BannerAndRevenueTest, BannerShowsWithItsBackgroundAndHides) {
    kit.Start();
    LogCapture log;
    kit.ads->HideBanner(false);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Vantor][CONFIG][Ads] not init")) << "before the SDK is ready";
    EXPECT_FALSE(kit.ads->iBanner->entity().activeSelf());

    kit.RunUntilAdsReady();
    EXPECT_TRUE(kit.network->overlay().banner);
    EXPECT_TRUE(kit.ads->iBanner->entity().activeSelf());
    kit.ads->HideBanner(true);
    EXPECT_FALSE(kit.network->overlay().banner);
    EXPECT_FALSE(kit.ads->iBanner->entity().activeSelf());
    kit.ads->HideBanner(false);
    EXPECT_TRUE(kit.network->overlay().banner);
    EXPECT_TRUE(kit.ads->iBanner->entity().activeSelf());
}

TEST_F(BannerAndRevenueTest, BannerCountsLoadsClicksAndImpressionsInTheSession) {
    kit.Start();
    kit.RunUntilAdsReady();
    kit.network->ClickBanner();
    kit.Frame();
    SessionData& session = kit.hub->analyticsManager->GetSession();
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
    EXPECT_FALSE(ad.currency.has_value());
    EXPECT_EQ(ad.network_name, "LocalHouseAds");
    EXPECT_EQ(ad.ad_unit_id, kit.config->AndroidBanner);
    EXPECT_EQ(ad.placement, "MY_BANNER_PLACEMENT");
}

TEST_F(BannerAndRevenueTest, BackgroundFollowsTheOverrideThenTheConfiguration) {
    using O = AdsManager::BooleanOverride;
    kit.Start();
    kit.RunUntilAdsReady();
    EXPECT_EQ(kit.ads->iBanner->color, colors::White);
    kit.ads->SetBannerTransparencyOverride(O::True);
    EXPECT_EQ(kit.ads->iBanner->color, colors::Clear);
    kit.ads->SetBannerTransparencyOverride(O::NoOverride);
    EXPECT_EQ(kit.ads->iBanner->color, colors::White);
    kit.config->TransparentBannerBackground = true;
    kit.ads->SetBannerTransparencyOverride(O::NoOverride);
    EXPECT_EQ(kit.ads->iBanner->color, colors::Clear);
    kit.ads->SetBannerTransparencyOverride(O::False);
    EXPECT_EQ(kit.ads->iBanner->color, colors::White);
}

TEST_F(BannerAndRevenueTest, SmallAmountsAddUpPerFormatNetworkAndCountry) {
    kit.config->UseBanners = false;
    kit.Start();
    kit.RunUntilAdsReady();
    Pay(Impression("INTER", 0.00004));
    EXPECT_NEAR(StoredTable()["INTERLocalHouseAdsFR"], 0.00004, 1e-12);
    Pay(Impression("INTER", 0.00004));
    EXPECT_NEAR(StoredTable()["INTERLocalHouseAdsFR"], 0.00008, 1e-12);
    EXPECT_TRUE(kit.AdImpressions().empty());

    Pay(Impression("INTER", 0.00004));
    auto events = kit.AdImpressions();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].dump(), nlohmann::ordered_json({{"ad_platform", "AppLovin"},
                                                        {"ad_source", "LocalHouseAds"},
                                                        {"ad_unit_name", "unit-INTER"},
                                                        {"ad_format", "INTER"},
                                                        {"value", events[0]["value"]},
                                                        {"currency", "USD"}})
                                    .dump());
    EXPECT_NEAR(events[0]["value"].get<double>(), 0.00012, 1e-12);
    EXPECT_EQ(StoredTable().count("INTERLocalHouseAdsFR"), 0u);
}

TEST_F(BannerAndRevenueTest, ThresholdCases) {
    kit.config->UseBanners = false;
    kit.Start();
    kit.RunUntilAdsReady();
    // A large amount goes out at once with its own value; exactly the threshold too.
    Pay(Impression("REWARDED", 0.002));
    Pay(Impression("REWARDED", 0.0001, "Partner"));
    auto events = kit.AdImpressions("REWARDED");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_DOUBLE_EQ(events[0]["value"].get<double>(), 0.002);
    EXPECT_DOUBLE_EQ(events[1]["value"].get<double>(), 0.0001);

    // A stored banner amount is not added to an interstitial of the same network and country.
    Pay(Impression("BANNER", 0.00005));
    Pay(Impression("INTER", 0.00006));
    EXPECT_TRUE(kit.AdImpressions("INTER").empty());
    EXPECT_NEAR(StoredTable()["BANNERLocalHouseAdsFR"], 0.00005, 1e-12);
    EXPECT_NEAR(StoredTable()["INTERLocalHouseAdsFR"], 0.00006, 1e-12);
}

TEST_F(BannerAndRevenueTest, ThreeInterstitialImpressionsReachTheThresholdAcrossARestart) {
    kit.config->UseBanners = false;
    kit.config->InterstitialInterval = 0;
    kit.Start();
    kit.RunUntilAdsReady();
    int arm = 0;
    kit.ads->ShowInterstitial([&arm] { ++arm; });
    ShowInterstitial();
    kit.Run(0.5);
    ShowInterstitial();
    SessionData& session = kit.hub->analyticsManager->GetSession();
    ASSERT_EQ(session.ads_interstitial.size(), 2u);
    EXPECT_EQ(session.ads_interstitial[0].ad_unit_id, kit.config->AndroidInterstitial);
    EXPECT_TRUE(kit.AdImpressions().empty());

    kit.Restart();
    EXPECT_NEAR(StoredTable()["INTERLocalHouseAdsFR"], 0.00008, 1e-12);
    kit.RunUntilAdsReady();
    kit.ads->ShowInterstitial([&arm] { ++arm; });
    ShowInterstitial();
    auto events = kit.AdImpressions("INTER");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0]["value"].get<double>(), 0.00012, 1e-12);
    EXPECT_EQ(events[0]["ad_unit_name"], kit.config->AndroidInterstitial);
    EXPECT_EQ(StoredTable().count("INTERLocalHouseAdsFR"), 0u);
}

TEST_F(BannerAndRevenueTest, ConsentOutsideTheGdprRegionOpensThePrivacyPage) {
    kit.Start();
    kit.RunUntilAdsReady();
    kit.ads->DisplayGDPR();
    ASSERT_EQ(kit.application->openedUrls().size(), 1u);
    EXPECT_EQ(kit.application->openedUrls()[0], kit.config->DataPrivacyUrl);
    EXPECT_FALSE(kit.network->overlay().consentForm);
}

TEST_F(BannerAndRevenueTest, ConsentInTheGdprRegionShowsTheFormAndFallsBackToThePageOnError) {
    kit.adSettings.configuration.consentGeography = ConsentGeography::Gdpr;
    kit.Start();
    kit.RunUntilAdsReady();
    kit.ads->DisplayGDPR();
    EXPECT_TRUE(kit.network->overlay().consentForm);
    kit.network->AnswerConsentForm(true);
    kit.Run(0.1);
    EXPECT_TRUE(kit.application->openedUrls().empty());

    kit.network->settings().consentFormError = "form unavailable";
    kit.ads->DisplayGDPR();
    kit.Run(0.1);
    ASSERT_EQ(kit.application->openedUrls().size(), 1u);
    EXPECT_EQ(kit.application->openedUrls()[0], kit.config->DataPrivacyUrl);
}

TEST_F(BannerAndRevenueTest, ABannerCoveredByAFullScreenAdNeitherRefreshesNorEarns) {
    kit.adSettings.banner.refreshSeconds = 1;
    kit.Start();
    kit.RunUntilAdsReady();
    SessionData& session = kit.hub->analyticsManager->GetSession();
    kit.Run(2.5);
    ASSERT_GE(session.ads_banner.size(), 3u) << "uncovered, the banner earns with every refresh";

    ASSERT_TRUE(kit.ads->ShowRewarded([](bool) {}));
    kit.Frame();
    ASSERT_TRUE(kit.network->overlay().fullScreen);
    size_t atCover = session.ads_banner.size();
    int loadsAtCover = CountBannerLoads();
    kit.Run(5);  // watched, and left on screen
    EXPECT_EQ(session.ads_banner.size(), atCover);
    EXPECT_EQ(CountBannerLoads(), loadsAtCover);

    kit.CloseAdWhenPossible();
    kit.Run(0.3);  // the refresh that fell due meanwhile comes now
    EXPECT_EQ(session.ads_banner.size(), atCover + 1);
    kit.Run(2);
    EXPECT_GE(session.ads_banner.size(), atCover + 3) << "and refreshing goes on";
}

TEST_F(BannerAndRevenueTest, TheConsentAnswerIsKeptAndPassedOn) {
    kit.adSettings.configuration.consentGeography = ConsentGeography::Gdpr;
    kit.Start();
    kit.RunUntilAdsReady();
    EXPECT_FALSE(kit.network->hasUserConsent().has_value());
    EXPECT_FALSE(kit.hub->dataManager->GetAdsConsent().has_value());

    kit.ads->DisplayGDPR();
    AdOverlay form = kit.network->overlay();
    ASSERT_TRUE(form.consentForm);
    // The player's tap on Decline, as the desktop passes it on.
    EXPECT_TRUE(kit.network->Tap(
        {form.declineButton.x + form.declineButton.width / 2, form.declineButton.y + form.declineButton.height / 2}));
    kit.Run(0.1);
    EXPECT_FALSE(kit.network->overlay().consentForm);
    EXPECT_EQ(kit.hub->dataManager->GetAdsConsent(), std::optional<bool>(false));
    EXPECT_EQ(kit.attribution->records().back()["call"], "opt_out");
    EXPECT_TRUE(kit.application->openedUrls().empty());

    // After a restart the answer holds from the start, for the network and for attribution.
    kit.Restart();
    EXPECT_EQ(kit.network->hasUserConsent(), std::optional<bool>(false));
    kit.RunUntilAdsReady();
    EXPECT_EQ(kit.attribution->records().back()["call"], "opt_out");

    kit.ads->DisplayGDPR();
    kit.network->AnswerConsentForm(true);
    kit.Run(0.1);
    EXPECT_EQ(kit.hub->dataManager->GetAdsConsent(), std::optional<bool>(true));
    EXPECT_EQ(kit.attribution->records().back()["call"], "opt_in");
}

TEST_F(BannerAndRevenueTest, TheNetworksScreensSpeakTheGamesLanguage) {
    kit.adSettings.configuration.consentGeography = ConsentGeography::Gdpr;
    kit.Start();
    kit.RunUntilAdsReady();
    kit.hub->i18nManager->SetLanguage("FR");
    kit.ads->DisplayGDPR();
    AdOverlay form = kit.network->overlay();
    EXPECT_EQ(form.consentTitle, "Votre vie privée");
    EXPECT_EQ(form.acceptText, "Accepter");
    EXPECT_EQ(form.declineText, "Refuser");
    kit.network->AnswerConsentForm(true);
    kit.Run(0.1);

    ASSERT_TRUE(kit.ads->ShowRewarded([](bool) {}));
    kit.Frame();
    EXPECT_EQ(kit.network->overlay().rewardText, "Récompense dans 2 s");
    kit.Run(2.1);
    EXPECT_EQ(kit.network->overlay().rewardText, "Récompense obtenue !");
}

}  // namespace
