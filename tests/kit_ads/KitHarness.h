#pragma once
// The publisher kit as the program starts it: the real hub template from content, on a headless
// engine with a virtual clock, with the local SDK stand-ins installed so tests can look at them.
// Ads load and show quickly and deterministically (full fill, one network, fixed revenue).
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/HeadlessAdvertisingId.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/platform/Http.h"
#include "engine/platform/ScriptedHttp.h"
#include "engine/prefs/Preferences.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalAnalyticsSdk.h"
#include "engine/sdk/LocalAttributionSdk.h"
#include "engine/sdk/LocalSocialSdk.h"
#include "kit/ads/AdsManager.h"
#include "kit/audio/SoundManager.h"
#include "kit/core/ADataManager.h"
#include "kit/core/KSConfig.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct KitHarness {
    wisp::LocalAdSettings adSettings = QuickAds();
    wisp::ApplicationOptions applicationOptions;
    bool analyticsCollecting = true;
    wisp::AdvertisingIdAnswer advertisingId{"", false, "no advertising identifier"};
    // The configuration the hub will use (the cached content asset, edited by the test).
    std::shared_ptr<KSConfig> config;
    std::unique_ptr<wisp::Engine> engine;
    wisp::LocalAdNetwork* network = nullptr;
    wisp::LocalAnalyticsSdk* analytics = nullptr;
    wisp::LocalAttributionSdk* attribution = nullptr;
    wisp::LocalSocialSdk* social = nullptr;
    wisp::HeadlessApplication* application = nullptr;
    KSManager* hub = nullptr;
    AdsManager* ads = nullptr;

    static wisp::LocalAdSettings QuickAds() {
        wisp::LocalAdSettings s;
        s.initializationSeconds = 0.1;
        s.configuration = {"FR", wisp::ConsentGeography::Other};
        s.networks = {{"LocalHouseAds", "house-1"}};
        for (wisp::AdFormat f : {wisp::AdFormat::Interstitial, wisp::AdFormat::Rewarded, wisp::AdFormat::Banner}) {
            wisp::LocalAdFormatSettings& format = s.format(f);
            format.loadSeconds = 0.1;
            format.fillRate = 1;
            format.displayFailureRate = 0;
            format.closeAfterSeconds = 1;
            format.revenueMin = format.revenueMax = 0.00004;
        }
        s.rewarded.rewardAfterSeconds = 2;
        return s;
    }

    KitHarness() {
        wisp::Preferences::DeleteAll();
        wisp::Resources::ClearCache();
        config = wisp::Resources::Load<KSConfig>("KSConfigData");
        config->activeLogs = KSLogCategories::None;
    }
    ~KitHarness() {
        if (engine) Quit();
    }

    // Starts an engine and the hub, and plays music so pauses can be seen.
    void Start(std::unique_ptr<wisp::Http> http = std::make_unique<wisp::ScriptedHttp>()) {
        engine = std::make_unique<wisp::Engine>();
        application = &Installed<wisp::HeadlessApplication>(
            wisp::Application::Install(std::make_unique<wisp::HeadlessApplication>(applicationOptions)));
        network = &Installed<wisp::LocalAdNetwork>(
            wisp::AdNetwork::Install(std::make_unique<wisp::LocalAdNetwork>(adSettings)));
        analytics = &Installed<wisp::LocalAnalyticsSdk>(wisp::AnalyticsSdk::Install(
            std::make_unique<wisp::LocalAnalyticsSdk>(std::filesystem::path(), analyticsCollecting)));
        attribution = &Installed<wisp::LocalAttributionSdk>(
            wisp::AttributionSdk::Install(std::make_unique<wisp::LocalAttributionSdk>()));
        social = &Installed<wisp::LocalSocialSdk>(wisp::SocialSdk::Install(std::make_unique<wisp::LocalSocialSdk>()));
        auto id = std::make_unique<wisp::HeadlessAdvertisingId>();
        id->answer = advertisingId;
        wisp::AdvertisingId::Install(std::move(id));
        wisp::Http::Install(std::move(http));
        KSBootstrapper::ExecuteKSManager();
        hub = KSManager::instance.Get();
        ASSERT_NE(hub, nullptr);
        ASSERT_EQ(hub->ksConfig.get(), config.get()) << "the hub must use the configuration the test edits";
        ads = hub->adsManager.Get();
        ASSERT_NE(ads, nullptr);
        hub->soundManager->PlayMusic("Theme", 1);
    }

    // The application quits; the preferences store is closed as at process exit.
    void Quit() {
        engine->Quit();
        engine.reset();
        wisp::Preferences::Close();
    }
    void Restart(std::unique_ptr<wisp::Http> http = std::make_unique<wisp::ScriptedHttp>()) {
        Quit();
        Start(std::move(http));
    }

    // Real seconds of frames at 60 per second.
    void Run(double seconds) { engine->Advance(seconds); }
    void Frame() { engine->Step(1.0 / 60.0); }

    // Start-up: the SDK reports ready and every format has an ad loaded.
    void RunUntilAdsReady() { Run(0.5); }

    bool MusicPlaying() const { return hub->soundManager->GetMusicAudiosource()->isPlaying(); }

    // The player closes the full-screen ad once its close button is there.
    void CloseAdWhenPossible() {
        for (int i = 0; i < 600 && network->overlay().fullScreen; ++i) {
            network->TapClose();
            Frame();
        }
    }

    // Every "ad_impression" logged to the analytics SDK, as its parameter object.
    std::vector<nlohmann::ordered_json> AdImpressions(const std::string& format = "") const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& r : analytics->records())
            if (r.value("name", "") == "ad_impression" &&
                (format.empty() || r["parameters"].value("ad_format", "") == format))
                out.push_back(r["parameters"]);
        return out;
    }

    template <class T, class S>
    static T& Installed(S& service) {
        return static_cast<T&>(service);
    }
};
