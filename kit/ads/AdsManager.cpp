/*
 * Starts the ad mediation network and holds what the ad formats share: keys, delayed calls,
 * guarded callbacks, music, game time and consent. Awake registers the manager with the hub,
 * passes on a stored consent and, if at least one key is set, calls InitMediation. The network's
 * initialized event then leads through OnSdkInitializedEvent to InitAds, and no format is set up
 * before that. The hub needs its configuration and data manager in place before Awake, which uses
 * both without a check.
 */
#include "kit/ads/AdsManager.h"
#include "engine/content/Reflection.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "engine/sdk/AdNetwork.h"
#include "kit/audio/SoundManager.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"
#include "kit/services/I18nManager.h"
#include "kit/services/MmpManager.h"

#include <exception>

using namespace wisp;

namespace {

// Both parameters are taken by value, so they live in the coroutine's frame through the wait; a
// reference could dangle by the time the action runs.
Routine After(float seconds, std::function<void()> action) {
    co_await WaitSeconds{seconds};
    action();
}

}  // namespace

std::string AdsManager::DATA_PRIVACY_URL() {
    KSManager* hub = KSManager::instance.Get();
    return hub ? hub->ksConfig->DataPrivacyUrl : "";
}

const std::string& AdsManager::GetInterstitialKey() const { return ksManager()->ksConfig->AndroidInterstitial; }
const std::string& AdsManager::GetRewardedKey() const { return ksManager()->ksConfig->AndroidRewarded; }
const std::string& AdsManager::GetBannerKey() const { return ksManager()->ksConfig->AndroidBanner; }

void AdsManager::DebugLogError(const std::string& message) { Log::Error("[Vantor - Ads] " + message); }

void AdsManager::RunLater(float seconds, std::function<void()> action) {
    StartRoutine(After(seconds, std::move(action)));
}

// Catches everything because callers still have work after the callback: OnInterstitialHidden, for
// one, restarts the countdown afterwards.
void AdsManager::RunEndCallback(const char* format, const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        DebugLogError(std::string("Error during ") + format + " end callback: " + e.what());
    } catch (...) {
        DebugLogError(std::string("Error during ") + format + " end callback: unknown exception");
    }
}

void AdsManager::PauseMusic() {
    if (SoundManager* sound = ksManager()->soundManager.Get()) sound->PauseMusic();
}
void AdsManager::UnPauseMusic() {
    if (SoundManager* sound = ksManager()->soundManager.Get()) sound->UnPauseMusic();
}

void AdsManager::SetActive(const Ref<Image>& image, bool active) {
    if (image) image->entity().SetActive(active);
}

void AdsManager::TimeScaleOff() {
    if (!ksManager()->ksConfig->PauseGameDuringAd) return;
    // TimeScaleOn puts this value back, so a game running at 0.5 resumes at 0.5. The calls must
    // alternate: a second TimeScaleOff in between would store the 0 set below.
    _onDisplayTimeScale = Time::timeScale();
    Time::SetTimeScale(0);
}

void AdsManager::TimeScaleOn() {
    if (ksManager()->ksConfig->PauseGameDuringAd) Time::SetTimeScale(_onDisplayTimeScale);
}

void AdsManager::DisplayGDPR() {
    AdNetwork& network = AdNetwork::Get();
    if (network.configuration().consentGeography != ConsentGeography::Gdpr) {
        Application::Get().OpenUrl(DATA_PRIVACY_URL());
        return;
    }
    network.ShowConsentFormForExistingUser([self = Ref<AdsManager>(this)](const std::optional<AdError>& error) {
        if (error) {
            Application::Get().OpenUrl(DATA_PRIVACY_URL());
            return;
        }
        std::optional<bool> consent = AdNetwork::Get().hasUserConsent();
        // The manager may be gone when the form closes, and the form may leave no answer; only a
        // definite yes or no is kept.
        if (self && consent) self->KeepConsent(*consent);
    });
}

void AdsManager::KeepConsent(bool consent) {
    ksManager()->dataManager->SetAdsConsent(consent);
    ksManager()->mmpManager->SetConsent(consent);
    Log::Info(std::string("[Vantor - Ads] Consent ") + (consent ? "given" : "declined"));
}

void AdsManager::Awake() {
    KSManager& hub = *ksManager();
    hub.adsManager = this;
    AdNetwork& network = AdNetwork::Get();
    // The network's own screens speak the game's language.
    network.SetTextProvider([i18n = hub.i18nManager](const std::string& key) {
        std::string text = i18n ? i18n->GetString(key) : "";
        return text == key ? std::string() : text;
    });
    // A stored answer holds from the start: the form is shown only on request.
    if (std::optional<bool> consent = hub.dataManager->GetAdsConsent()) network.SetHasUserConsent(*consent);
    SetActive(iInterstitial, false);
    SetActive(iBanner, false);
    // One key is enough to start the network; the interstitial and banner set-ups later skip an
    // empty key of their own.
    if (GetInterstitialKey().empty() && GetRewardedKey().empty() && GetBannerKey().empty()) {
        KSConfig::LogWarning("[Ads] not init");
        return;
    }
    InitMediation();
}

// The countdown ends at or just below zero: 0.010 left minus a 0.016 s frame gives -0.006, so
// readiness tests for <= 0.
void AdsManager::Update() {
    // Real time: the countdown also runs while game time is frozen.
    if (_delayInterstitial > 0) _delayInterstitial -= Time::unscaledDeltaTime();
}

void AdsManager::InitMediation() {
    AdNetwork& network = AdNetwork::Get();
    // Subscribed before Initialize, so the event cannot be missed however soon it comes.
    network.onInitialized.Add(this, &AdsManager::OnSdkInitializedEvent);
    const KSConfig& config = *ksManager()->ksConfig;
    network.SetUserId(config.deviceKey());
    bool verbose = config.HasLog(KSLogCategories::AdMediation);
    network.SetVerboseLogging(verbose);
    network.SetExtraParameter("disable_all_logs", verbose ? "false" : "true");
    network.Initialize();
}

void AdsManager::OnSdkInitializedEvent(const AdSdkConfiguration& configuration) {
    _sdkConfiguration = configuration;
    if (MmpManager* mmp = ksManager()->mmpManager.Get()) mmp->Init();
    InitAds();
}

void AdsManager::InitAds() {
    // Loaded before any format is set up, so the sums are there when the first paid impression
    // arrives.
    _tooSmallRevenuesRR = ksManager()->dataManager->GetRedRockRevenue();
    if (ksManager()->ksConfig->UseBanners) InitializeBannerAds();
    // A negative delay turns interstitials off for the run: with no first-launch delay, override
    // -1 and InterstitialInterval -1, the set-up is skipped and _isEnableInterstitial stays false.
    if (GetInterstitialDelay() >= 0) InitializeInterstitialAds();
    InitializeRewardedAds();
}

WISP_REGISTER(
    AdsManager,
    [](auto& t) {
        t.Property("bannerTransparencyOverride", &AdsManager::bannerTransparencyOverride,
                   &AdsManager::SetBannerTransparencyOverride);
    },
    iInterstitial, iBanner, delayInterstitialOverride, rewardedResetDelayOverride, useCustomFirstInterDelayOverride,
    customFirstInterDelayOverride)
