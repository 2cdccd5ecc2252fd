#pragma once
// What an ad mediation network reports: its configuration, ads, errors and rewards.
#include <string>

namespace wisp {

enum class AdFormat { Interstitial, Rewarded, Banner };

// The format as mediation reports name it: "INTER", "REWARDED", "BANNER".
const char* AdFormatLabel(AdFormat format);

// Where privacy law puts the user, as the network's consent service sees it.
enum class ConsentGeography { Unknown = 0, Gdpr = 1, Other = 2 };

struct AdSdkConfiguration {
    std::string countryCode; // two letters, upper case
    ConsentGeography consentGeography = ConsentGeography::Unknown;
};

// One ad impression.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat; // AdFormatLabel
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0; // US dollars
    std::string countryCode;
};

struct AdError {
    static constexpr int kNoFill = 204;
    static constexpr int kNotInitialized = -5601;
    static constexpr int kAdNotReady = -24;
    static constexpr int kDisplayFailed = -4205;
    static constexpr int kConsentFormFailed = -5602;

    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

enum class BannerPosition { BottomCenter, TopCenter };

} // namespace wisp
