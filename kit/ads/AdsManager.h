#pragma once
// Drives the ad mediation network: starts it, then sets up interstitials, rewarded ads and the
// bottom banner, freezes game time and pauses the music while a full-screen ad is on screen,
// and reports every paid impression.
//
// Every accepted request completes exactly once: an interstitial's callback runs when the ad
// closes, when it fails to display, or at once when no ad is shown; a rewarded callback gets
// true or false the same way. A request made while another of its format is still pending is
// not accepted (its callback runs at once), so no waiting caller is ever dropped.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/sdk/AdTypes.h"
#include "engine/ui/Image.h"
#include "kit/core/BaseManager.h"
#include "kit/services/AnalyticsData.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

class AdsManager : public BaseManager {
public:
    WISP_TYPE(AdsManager, BaseManager)

    // Replaces a configuration switch unless NoOverride.
    enum class BooleanOverride : int { NoOverride = 0, True = 1, False = 2 };

    // Impressions below this many US dollars are summed per format, network and country first.
    static constexpr double kRevenueThreshold = 0.0001;

    // The privacy-policy page (the configuration's DataPrivacyUrl).
    static std::string DATA_PRIVACY_URL();

    // Editor-set: the full-screen cover of a delayed interstitial, the strip behind the banner.
    wisp::Ref<wisp::Image> iInterstitial;
    wisp::Ref<wisp::Image> iBanner;

    // Editor- and debug-screen-set overrides of the configuration.
    float delayInterstitialOverride = -1;
    BooleanOverride rewardedResetDelayOverride = BooleanOverride::NoOverride;
    BooleanOverride useCustomFirstInterDelayOverride = BooleanOverride::NoOverride;
    float customFirstInterDelayOverride = -1;
    BooleanOverride bannerTransparencyOverride() const { return _bannerTransparencyOverride; }
    // Re-applies the banner background.
    void SetBannerTransparencyOverride(BooleanOverride value);

    // Observers of the ads' course, for the game's event trace (the hub tells when an ad shows):
    // a full-screen request answered (shown or not), and an accepted request completed
    // (rewarded ads: whether the reward was earned) just before its caller's callback runs.
    wisp::Event<wisp::AdFormat, bool> requestAnswered;
    wisp::Event<wisp::AdFormat, bool> requestCompleted;

    // Game code skips its per-frame work while this is true.
    bool IsInterstitialOrRewardedVisible() const { return _rewardedVisible || _interstitialVisible; }
    void TimeScaleOff();
    void TimeScaleOn();
    // The privacy entry point: the consent form in the GDPR region, the privacy page elsewhere.
    // The answer on the form is kept and passed on to attribution.
    void DisplayGDPR();
    std::string GetAppTrackingStatus() const { return ""; }
    // "[Vantor - Ads] " + message.
    static void DebugLogError(const std::string& message);
    const std::string& GetInterstitialKey() const;
    const std::string& GetRewardedKey() const;
    const std::string& GetBannerKey() const;

    // Interstitials. `action` runs exactly once: at once (returning false) when no ad is shown,
    // otherwise when the ad closes or fails to display. The first request of a run only arms.
    bool ShowInterstitial(std::function<void()> action, float delay = -1, bool ignoreDelay = false);
    bool IsInterstitialAdReady(bool ignoreDelay) const;
    float GetInterstitialDelay() const;
    bool ShouldUseFirstInterDelay() const;
    void ResetInterstitialDelay() { _delayInterstitial = GetInterstitialDelay(); }
    // Real seconds left before an interstitial may show.
    float delayInterstitial() const { return _delayInterstitial; }

    // Rewarded ads. `action` is called exactly once, with true when the reward was earned.
    bool ShowRewarded(std::function<void(bool)> action);
    bool IsRewardedAdReady() const;
    bool IsRewardBasedVideo() const { return IsRewardedAdReady(); }

    // The banner and revenue reporting.
    void HideBanner(bool hide);
    void SetBannerTransparency();
    AdData OnAdRevenuePaidEvent(const std::string& adUnitId, const wisp::AdInfo& info) const;
    void OnAdRevenuePaidEventAnalytics(const std::string& adUnitId, const wisp::AdInfo& info);

    void Awake() override;
    void Update() override;

private:
    void RunLater(float seconds, std::function<void()> action);
    // Runs a caller's end callback for an ad of `format`; what it throws is logged, and the ad flow goes on.
    static void RunEndCallback(const char* format, const std::function<void()>& callback);
    void PauseMusic();
    void UnPauseMusic();
    void SetActive(const wisp::Ref<wisp::Image>& image, bool active);
    void KeepConsent(bool consent);
    void ApplyBannerBackground(bool transparent);
    bool RewardedResetDelay() const;

    void InitMediation();
    void OnSdkInitializedEvent(const wisp::AdSdkConfiguration& configuration);
    void InitAds();

    void InitializeInterstitialAds();
    void LoadInterstitial();
    void _ShowInterstitial();
    // Why a request shows no ad now, for the log.
    std::string InterstitialNotShownReason(bool ignoreDelay) const;
    void CompleteInterstitial();
    void OnInterstitialLoadFailed(const std::string& adUnitId, const wisp::AdError& error);
    void OnInterstitialDisplayFailed(const std::string& adUnitId, const wisp::AdError& error, const wisp::AdInfo& info);
    void OnInterstitialDisplayed(const std::string& adUnitId, const wisp::AdInfo& info);
    void OnInterstitialClicked(const std::string& adUnitId, const wisp::AdInfo& info);
    void OnInterstitialRevenuePaid(const std::string& adUnitId, const wisp::AdInfo& info);
    void OnInterstitialHidden(const std::string& adUnitId, const wisp::AdInfo& info);

    void InitializeRewardedAds();
    void LoadRewardedAd();
    void CompleteRewarded(bool rewarded);
    void OnRewardedReceived(const std::string& adUnitId, const wisp::AdReward& reward, const wisp::AdInfo& info);
    void OnRewardedLoadFailed(const std::string& adUnitId, const wisp::AdError& error);
    void OnRewardedDisplayFailed(const std::string& adUnitId, const wisp::AdError& error, const wisp::AdInfo& info);
    void OnRewardedDisplayed(const std::string& adUnitId, const wisp::AdInfo& info);
    void OnRewardedClicked(const std::string& adUnitId, const wisp::AdInfo& info);
    void OnRewardedRevenuePaid(const std::string& adUnitId, const wisp::AdInfo& info);
    void OnRewardedHidden(const std::string& adUnitId, const wisp::AdInfo& info);

    void InitializeBannerAds();
    void OnBannerClicked(const std::string& adUnitId, const wisp::AdInfo& info);
    void OnBannerLoaded(const std::string& adUnitId, const wisp::AdInfo& info);
    void OnBannerRevenuePaid(const std::string& adUnitId, const wisp::AdInfo& info);
    void OnBannerCovered(const std::string& adUnitId, const wisp::AdInfo& info);
    void OnBannerUncovered(const std::string& adUnitId, const wisp::AdInfo& info);

    bool _rewardedVisible = false;
    bool _interstitialVisible = false;
    std::function<void(bool)> _aRewarded;
    std::function<void()> _aInterstitial;
    // An accepted request waits for its ad to close (or fail).
    bool _rewardedPending = false;
    bool _interstitialPending = false;
    bool _finishRewarded = false;
    float _delayInterstitial = 0;
    BooleanOverride _bannerTransparencyOverride = BooleanOverride::NoOverride;
    bool _isEnableRewarded = false;
    bool _isEnableInterstitial = false;
    bool _isEnableBanner = false;
    bool _canDisplayInterstitial = false;
    std::optional<wisp::AdSdkConfiguration> _sdkConfiguration;
    float _onDisplayTimeScale = 0;
    std::map<std::string, double> _tooSmallRevenuesRR;
};
