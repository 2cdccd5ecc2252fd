/*
 * Reads the configuration's notification entries from JSON and replaces deployment settings from
 * outside the content. The API base given on the command line is kept apart from any configuration
 * object, so it reaches both the live hub's configuration and ones loaded later. ApplyOverrides
 * writes over the asset's values in a fixed order, in which a later source beats an earlier one.
 */
#include "kit/core/KSConfig.h"

#include "engine/content/Reflection.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/platform/Device.h"
#include "kit/core/KSManager.h"

#include <cstdlib>

namespace wisp::reflect {
template <>
struct Traits<KSConfig::Notification> {
    static const char* Name() { return "notification"; }
    // Returns an empty string on success, otherwise the error text. Members absent from the JSON
    // keep the value already in n, and those read before a failure stay written.
    static std::string Read(KSConfig::Notification& n, const Json& v, LoadContext& ctx) {
        if (!v.is_object()) return "expected an object";
        struct Member {
            const char* name;
            std::function<std::string(const Json&)> read;
        };
        // The readers capture n and ctx by reference, so the table is built anew for each call and
        // must not outlive it.
        const Member members[] = {
            {"key", [&](const Json& j) { return Traits<std::string>::Read(n.key, j, ctx); }},
            {"title", [&](const Json& j) { return Traits<std::string>::Read(n.title, j, ctx); }},
            {"message", [&](const Json& j) { return Traits<std::string>::Read(n.message, j, ctx); }},
            {"minutes", [&](const Json& j) { return Traits<int>::Read(n.minutes, j, ctx); }},
            {"repeats", [&](const Json& j) { return Traits<bool>::Read(n.repeats, j, ctx); }},
            {"optionAlert", [&](const Json& j) { return Traits<bool>::Read(n.optionAlert, j, ctx); }},
            {"optionSound", [&](const Json& j) { return Traits<bool>::Read(n.optionSound, j, ctx); }},
            {"optionBadge", [&](const Json& j) { return Traits<bool>::Read(n.optionBadge, j, ctx); }},
            {"numberBadge", [&](const Json& j) { return Traits<int>::Read(n.numberBadge, j, ctx); }},
        };
        for (auto& [key, value] : v.items()) {
            const Member* member = nullptr;
            for (const Member& m : members)
                if (key == m.name) member = &m;
            // Unknown names are refused, so a misspelling such as "minute" is reported instead of
            // leaving minutes at its default.
            if (!member) return "unknown member '" + key + "'";
            // The member name goes in front of the reader's message, so a bad minutes value gives
            // "minutes: " and then the reason.
            if (std::string err = member->read(value); !err.empty()) return key + ": " + err;
        }
        return "";
    }
};
}  // namespace wisp::reflect

namespace {

std::string g_apiBaseOverride;

// An unset variable and an empty one both leave the setting alone, so the environment can replace
// a value but not blank it.
void FromEnvironment(const char* variable, std::string& setting) {
    if (const char* value = std::getenv(variable); value && *value) setting = value;
}

}  // namespace

std::string KSConfig::deviceKey() const { return wisp::Device::Get().uniqueIdentifier(); }

void KSConfig::LogWarning(const std::string& msg) { wisp::Log::Warning("[Vantor][CONFIG]" + msg); }

std::shared_ptr<KSConfig> KSConfig::Create() { return wisp::Resources::Load<KSConfig>("KSConfigData"); }

void KSConfig::OverrideApiBase(const std::string& url) {
    // Stored before the live configuration is updated, because ApplyOverrides reads it from here.
    // With no hub yet, it waits for the next ApplyOverrides call.
    g_apiBaseOverride = url;
    if (KSManager* hub = KSManager::instance.Get(); hub && hub->ksConfig) hub->ksConfig->ApplyOverrides();
}

void KSConfig::ApplyOverrides() {
    FromEnvironment("WISPRUN_API_BASE", ApiUrlProd);
    FromEnvironment("WISPRUN_API_BASE", ApiUrlDev);
    // Must follow the shared base. With WISPRUN_API_BASE=A and WISPRUN_API_BASE_DEV=B, production
    // gets A and development first A, then B; with only the second set, production keeps the
    // asset's value.
    FromEnvironment("WISPRUN_API_BASE_DEV", ApiUrlDev);
    // The command line wins over the environment.
    if (!g_apiBaseOverride.empty()) ApiUrlProd = ApiUrlDev = g_apiBaseOverride;
    FromEnvironment("WISPRUN_PRIVACY_URL", DataPrivacyUrl);
    FromEnvironment("WISPRUN_GAME_KEY", gameKsId);
    FromEnvironment("WISPRUN_ATTRIBUTION_KEY", MmpApiKey);
    FromEnvironment("WISPRUN_SOCIAL_APP_ID", SocialAppId);
    FromEnvironment("WISPRUN_SOCIAL_CLIENT_TOKEN", SocialClientToken);
    FromEnvironment("WISPRUN_AD_UNIT_ANDROID_INTERSTITIAL", AndroidInterstitial);
    FromEnvironment("WISPRUN_AD_UNIT_ANDROID_REWARDED", AndroidRewarded);
    FromEnvironment("WISPRUN_AD_UNIT_ANDROID_BANNER", AndroidBanner);
    FromEnvironment("WISPRUN_AD_UNIT_IOS_INTERSTITIAL", IosInterstitial);
    FromEnvironment("WISPRUN_AD_UNIT_IOS_REWARDED", IosRewarded);
    FromEnvironment("WISPRUN_AD_UNIT_IOS_BANNER", IosBanner);
}

WISP_FIELDS(KSConfig, gameKsId, Vibration, SoundEffect, SoundMusic, ABVersion, ABForcedSample, ABSamples, ABDebugLog,
            UseBanners, TransparentBannerBackground, InterstitialInterval, rewardedResetDelay, useCustomFirstInterDelay,
            firstInterstitialDelay, PauseGameDuringAd, activeLogs, overrideSettingsWindow, newSettingsWindowTemplate,
            MmpAttribution, ApiUrlProd, ApiUrlDev, DataPrivacyUrl, MmpApiKey, AndroidInterstitial, AndroidRewarded,
            AndroidBanner, IosInterstitial, IosRewarded, IosBanner, SocialAppId, SocialClientToken,
            AndroidAdNetworkAppId, IosAdNetworkAppId, AndroidBidderAppId, AndroidBidderSlotId, IosBidderAppId,
            IosBidderSlotId, VibrationDebugLog, UseBannersInEditor, Name, appleId, NotifAuthorizationAlert,
            NotifAuthorizationBadge, NotifAuthorizationSound, NotificationsAuto)
