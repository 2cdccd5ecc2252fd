#pragma once
// The program as it starts with the real kit hub from content/, on a headless engine with a
// virtual clock: its own preferences folder, which survives a restart as it does one of the
// process, and the local SDK stand-ins (analytics, attribution, social, ad network, advertising
// id, HTTP), kept so tests can look at what the kit asked of them. Launch() puts it on a phone
// screen; Tap() and Drag() reach UI elements where they are on that screen.
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AdvertisingId.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/HeadlessAdvertisingId.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/platform/HeadlessHaptics.h"
#include "engine/platform/Http.h"
#include "engine/platform/ScriptedHttp.h"
#include "engine/prefs/Preferences.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalAnalyticsSdk.h"
#include "engine/sdk/LocalAttributionSdk.h"
#include "engine/sdk/LocalSocialSdk.h"
#include "engine/ui/RectTransform.h"
#include "kit/ads/AdsManager.h"
#include "kit/audio/SoundManager.h"
#include "kit/core/KSConfig.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The phone Launch() starts the program on.
struct Phone {
    wisp::SystemLanguage language = wisp::SystemLanguage::English;
    bool testBuild = true;
    int width = 1080, height = 2340;
};

class KitFixture : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        wisp::Preferences::Open(folder);
        // Tests change the shared configuration asset; each starts from the file.
        wisp::Resources::ClearCache();
        config = wisp::Resources::Load<KSConfig>("KSConfigData");
    }
    void TearDown() override {
        Quit();
        wisp::Preferences::Close();
        wisp::Resources::ClearCache();
        TestFolder::TearDown();
    }

    // Ads that load and show quickly and deterministically: full fill, one network, fixed revenue.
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
    // How the ads tests run the program: a store build on quick ads, with the theme playing from
    // the start so that pauses can be seen.
    void UseQuickAds() {
        applicationOptions.developerBuild = false;
        adSettings = QuickAds();
        music = "Theme";
    }

    // A fresh engine with the SDK stand-ins, then the kit's start-up hook; the hub's first frame
    // has not run yet.
    KSManager& Start(std::unique_ptr<wisp::Http> http = std::make_unique<wisp::ScriptedHttp>()) {
        return StartKit(std::move(http), {});
    }
    // Quits and starts again on the same persisted preferences.
    KSManager& Restart(std::unique_ptr<wisp::Http> http = std::make_unique<wisp::ScriptedHttp>()) {
        Quit();
        return Start(std::move(http));
    }
    // Starts on `device`, then runs the first frame. `configure` edits the configuration asset,
    // fresh from its file, before the hub reads it.
    KSManager& Launch(Phone device = {}, const std::function<void(KSConfig&)>& configure = {}) {
        phone = device;
        applicationOptions.developerBuild = device.testBuild;
        StartKit(std::make_unique<wisp::ScriptedHttp>(), [&] {
            if (!configure) return;
            wisp::Resources::ClearCache();
            config = wisp::Resources::Load<KSConfig>("KSConfigData");
            configure(*config);
        });
        engine->Step();
        return hub();
    }
    KSManager& Relaunch(Phone device = {}, const std::function<void(KSConfig&)>& configure = {}) {
        Quit();
        return Launch(device, configure);
    }
    // The process exits: the engine quits and the preferences store is closed; the next process
    // opens it again.
    void Quit() {
        if (engine) {
            engine->Quit();
            engine.reset();
        }
        wisp::Preferences::Close();
        wisp::Preferences::Open(folder);
    }
    // Quits and installs anew: no preferences, the configuration from its file.
    void Reinstall() {
        Quit();
        wisp::Preferences::DeleteAll();
        wisp::Resources::ClearCache();
        config = wisp::Resources::Load<KSConfig>("KSConfigData");
    }

    KSManager& hub() const { return *KSManager::instance; }
    KSDataManager& data() const { return *KSManager::instance->dataManager; }

    // Real seconds of frames at 60 per second.
    void Run(double seconds) { engine->Advance(seconds); }
    void Frame() { engine->Step(1.0 / 60.0); }
    // Start-up on quick ads: the SDK reports ready and every format has an ad loaded.
    void RunUntilAdsReady() { Run(0.5); }

    bool MusicPlaying() const { return hub().soundManager->GetMusicAudiosource()->isPlaying(); }
    // The player closes the full-screen ad once its close button is there.
    void CloseAdWhenPossible() {
        for (int i = 0; i < 600 && network->overlay().fullScreen; ++i) {
            network->TapClose();
            Frame();
        }
    }

    // Names of the analytics SDK events logged since this launch started.
    std::vector<std::string> AnalyticsEvents() const {
        std::vector<std::string> names;
        for (const auto& record : analytics->records())
            if (record["call"] == "log_event") names.push_back(record["name"].get<std::string>());
        return names;
    }
    int CountAnalytics(const std::string& name) const {
        auto names = AnalyticsEvents();
        return int(std::count(names.begin(), names.end(), name));
    }
    // Every "ad_impression" logged to the analytics SDK (of one format, if given), as its
    // parameter object.
    std::vector<nlohmann::ordered_json> AdImpressions(const std::string& format = "") const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& r : analytics->records())
            if (r.value("name", "") == "ad_impression" &&
                (format.empty() || r["parameters"].value("ad_format", "") == format))
                out.push_back(r["parameters"]);
        return out;
    }

    // Taps the middle of the element on the screen and runs the frame that handles it.
    void Tap(const wisp::Entity* element) {
        ASSERT_TRUE(element);
        auto* rect = element->GetComponent<wisp::RectTransform>();
        ASSERT_TRUE(rect) << element->name() << " has no rect";
        wisp::Vec2 at = rect->ScreenRect().center();
        wisp::InputSystem::InjectClick(at.x, at.y);
        engine->Step();
    }
    // Presses at `from` (0..1 across the element), drags to `to` and lets go, a frame per step.
    void Drag(const wisp::Entity* element, float from, float to) {
        ASSERT_TRUE(element);
        wisp::Rect r = element->GetComponent<wisp::RectTransform>()->ScreenRect();
        auto at = [&](float t) { return wisp::Vec2(r.min.x + t * r.width(), r.center().y); };
        wisp::InputSystem::InjectPointerDown(at(from).x, at(from).y);
        engine->Step();
        wisp::InputSystem::InjectPointerMove(at(to).x, at(to).y);
        engine->Step();
        wisp::InputSystem::InjectPointerUp(at(to).x, at(to).y);
        engine->Step();
    }

    // What the next start uses; a test changes them before starting.
    wisp::ApplicationOptions applicationOptions{.developerBuild = true};
    std::optional<Phone> phone;                       // none: the headless device's own screen
    std::optional<wisp::LocalAdSettings> adSettings;  // none: the network content/ configures
    bool analyticsCollecting = true;
    wisp::AdvertisingIdAnswer advertisingId = wisp::HeadlessAdvertisingId().answer;
    std::string music;  // played once the hub is up
    // The configuration the hub reads: the cached content asset, edited by the test.
    std::shared_ptr<KSConfig> config;

    // The running program's.
    std::unique_ptr<wisp::Engine> engine;
    wisp::HeadlessApplication* application = nullptr;
    wisp::HeadlessHaptics* haptics = nullptr;
    wisp::LocalAdNetwork* network = nullptr;
    wisp::LocalAnalyticsSdk* analytics = nullptr;
    wisp::LocalAttributionSdk* attribution = nullptr;
    wisp::LocalSocialSdk* social = nullptr;
    AdsManager* ads = nullptr;

private:
    // `prepare` runs on the new engine, its stand-ins installed, just before the start-up hook.
    KSManager& StartKit(std::unique_ptr<wisp::Http> http, const std::function<void()>& prepare) {
        Quit();
        engine = std::make_unique<wisp::Engine>();
        application = &Installed<wisp::HeadlessApplication>(
            wisp::Application::Install(std::make_unique<wisp::HeadlessApplication>(
                applicationOptions, phone ? phone->language : wisp::SystemLanguage::English)));
        if (phone) wisp::Device::Get().SetScreenSize(phone->width, phone->height);
        haptics = &Installed<wisp::HeadlessHaptics>(wisp::Haptics::Install(std::make_unique<wisp::HeadlessHaptics>()));
        network = &Installed<wisp::LocalAdNetwork>(wisp::AdNetwork::Install(
            std::make_unique<wisp::LocalAdNetwork>(adSettings ? *adSettings : wisp::LocalAdSettings::Load())));
        analytics = &Installed<wisp::LocalAnalyticsSdk>(wisp::AnalyticsSdk::Install(
            std::make_unique<wisp::LocalAnalyticsSdk>(folder / "analytics.jsonl", analyticsCollecting)));
        attribution = &Installed<wisp::LocalAttributionSdk>(
            wisp::AttributionSdk::Install(std::make_unique<wisp::LocalAttributionSdk>(folder / "attribution.jsonl")));
        social = &Installed<wisp::LocalSocialSdk>(
            wisp::SocialSdk::Install(std::make_unique<wisp::LocalSocialSdk>(folder / "social.jsonl")));
        auto id = std::make_unique<wisp::HeadlessAdvertisingId>();
        id->answer = advertisingId;
        wisp::AdvertisingId::Install(std::move(id));
        wisp::Http::Install(std::move(http));
        if (prepare) prepare();
        config = wisp::Resources::Load<KSConfig>("KSConfigData");
        KSBootstrapper::ExecuteKSManager();
        EXPECT_TRUE(KSManager::instance);
        if (!KSManager::instance) std::abort();  // every caller goes on to use the hub
        EXPECT_EQ(hub().ksConfig.get(), config.get()) << "the hub must use the configuration the test edits";
        ads = hub().adsManager.Get();
        if (!music.empty()) hub().soundManager->PlayMusic(music, 1);
        return hub();
    }

    template <class T, class S>
    static T& Installed(S& service) {
        return static_cast<T&>(service);
    }
};

// Stands in for the attribution manager: records what the kit sends and says when it is ready.
class ScriptedMmp : public wisp::Component {
public:
    std::vector<std::string> sent;
    void Awake() override {
        KSManager::instance->mmpEventRequested.Add([this](const std::string& name) { sent.push_back(name); });
    }
    void BecomeReady() { KSManager::instance->OnMmpsInit.Invoke(); }
    int Count(const std::string& name) const { return int(std::count(sent.begin(), sent.end(), name)); }
};

// Attaches a ScriptedMmp under the hub, as the attribution manager sits there.
inline ScriptedMmp& AttachMmp(KSManager& hub) {
    return *wisp::Entity::Create("ScriptedMmp", &hub.entity())->AddComponent<ScriptedMmp>();
}
