#pragma once
// The kit's configuration asset (content "KSConfigData"), held by the hub. A new configuration
// holds the defaults below; the shipped values are in content/KSConfigData.asset.json.
//
// Deployment settings (server addresses, keys, ad units, social ids) can be replaced without
// touching content, by environment variables read when the hub starts:
//   WISPRUN_API_BASE            both publisher API bases (as --api-base does)
//   WISPRUN_API_BASE_DEV        the development base only
//   WISPRUN_PRIVACY_URL         the privacy-policy page
//   WISPRUN_GAME_KEY            gameKsId
//   WISPRUN_ATTRIBUTION_KEY     MmpApiKey
//   WISPRUN_SOCIAL_APP_ID, WISPRUN_SOCIAL_CLIENT_TOKEN
//   WISPRUN_AD_UNIT_ANDROID_INTERSTITIAL, _ANDROID_REWARDED, _ANDROID_BANNER,
//   WISPRUN_AD_UNIT_IOS_INTERSTITIAL, _IOS_REWARDED, _IOS_BANNER
#include "engine/content/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wisp {
class Template;
}

// Debug log categories, as flags.
enum class KSLogCategories : int { None = 0, GUResourceLoad = 1, GURequests = 2, AdMediation = 4 };

class KSConfig : public wisp::Asset {
public:
    const char* TypeName() const override { return "KSConfig"; }

    // A local notification scheduled at install (carried for the SDK set-up only).
    struct Notification {
        std::string key;
        std::string title;
        std::string message;
        int minutes = 0;
        bool repeats = false;
        bool optionAlert = false;
        bool optionSound = false;
        bool optionBadge = false;
        int numberBadge = 0;
    };

    static inline const std::string VERSION = "2.15.0";

    std::string gameKsId;
    bool Vibration = false;
    bool SoundEffect = false;
    bool SoundMusic = false;

    unsigned int ABVersion = 1;
    std::string ABForcedSample;
    std::vector<std::string> ABSamples;
    bool ABDebugLog = true;

    bool UseBanners = true;
    bool TransparentBannerBackground = false;
    float InterstitialInterval = 20;
    bool rewardedResetDelay = false;
    bool useCustomFirstInterDelay = false;
    float firstInterstitialDelay = 300;
    bool PauseGameDuringAd = true;

    KSLogCategories activeLogs = KSLogCategories::None;

    bool overrideSettingsWindow = false;
    std::shared_ptr<wisp::Template> newSettingsWindowTemplate;

    bool MmpAttribution = true;

    // Publisher games API bases, each ending in "/v"; the privacy page; the attribution key.
    std::string ApiUrlProd;
    std::string ApiUrlDev;
    std::string DataPrivacyUrl;
    std::string MmpApiKey;

    std::string AndroidInterstitial;
    std::string AndroidRewarded;
    std::string AndroidBanner;
    std::string IosInterstitial;
    std::string IosRewarded;
    std::string IosBanner;

    // Carried for the SDKs' set-up.
    std::string SocialAppId;
    std::string SocialClientToken;
    std::string AndroidAdNetworkAppId;
    std::string IosAdNetworkAppId;
    std::string AndroidBidderAppId;
    std::string AndroidBidderSlotId;
    std::string IosBidderAppId;
    std::string IosBidderSlotId;

    // Read by nothing on this platform; kept so one asset serves every platform.
    bool VibrationDebugLog = false;
    bool UseBannersInEditor = true;
    std::string Name;
    std::string appleId;
    bool NotifAuthorizationAlert = true;
    bool NotifAuthorizationBadge = true;
    bool NotifAuthorizationSound = true;
    std::vector<Notification> NotificationsAuto;

    bool HasLog(KSLogCategories category) const { return (int(activeLogs) & int(category)) != 0; }

    // The platform's unique device identifier.
    std::string deviceKey() const;
    // "[Vantor][CONFIG]" followed directly by `msg`.
    static void LogWarning(const std::string& msg);
    // The configuration asset from content; null (with an error in the log) when missing.
    static std::shared_ptr<KSConfig> Create();

    // Points both API bases at `url` (the program's --api-base), now and for every later
    // configuration the hub applies overrides to; "" stops overriding later configurations.
    static void OverrideApiBase(const std::string& url);
    // Replaces deployment settings from the environment and the API base override.
    void ApplyOverrides();
};
