// The bottom banner with its background, and revenue reporting: the session ad records and the
// "ad_impression" event once the amounts of one format, network and country reach 0.0001,
// with the running sums kept across a restart.
#include "KitHarness.h"

#include "engine/log/Log.h"
#include "kit/services/AnalyticsManager.h"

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
    EXPECT_EQ(events[0].dump(),
              nlohmann::ordered_json({{"ad_platform", "AppLovin"},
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

}  // namespace
