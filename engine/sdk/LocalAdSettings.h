#pragma once
// How the local ad network behaves: start-up, the user's region, and per format the load
// latency, fill rate, on-screen timings and revenue. Read from content/settings/ads.json.
#include "engine/sdk/AdTypes.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace wisp {

struct LocalAdFormatSettings {
    double loadSeconds = 1;
    double fillRate = 1;           // chance that a load finds an ad, 0..1
    double displayFailureRate = 0; // chance that showing a loaded ad fails, 0..1
    double closeAfterSeconds = 5;  // full-screen: the close button appears after this long
    double rewardAfterSeconds = 0; // rewarded: watching this long earns the reward
    double refreshSeconds = 30;    // banner: a new ad this often while shown (and retry after a failure)
    double revenueMin = 0.00002;   // US dollars per impression, drawn in [min, max]
    double revenueMax = 0.0002;
    std::string title;
};

struct LocalAdNetworkEntry {
    std::string name;
    std::string placement;
};

struct LocalAdSettings {
    double initializationSeconds = 0.5;
    AdSdkConfiguration configuration{"FR", ConsentGeography::Gdpr};
    // Non-empty: the consent form fails with this message instead of showing.
    std::string consentFormError;
    // >= 0: the consent form closes by itself after this long (headless runs); < 0: it waits
    // for the player to close it.
    double consentFormAutoCloseSeconds = -1;
    std::vector<LocalAdNetworkEntry> networks{{"LocalHouseAds", "house"}};
    AdReward reward{"coins", 1};
    LocalAdFormatSettings interstitial, rewarded, banner;

    LocalAdSettings();
    // Missing members keep their defaults; `error` names the first broken one.
    static LocalAdSettings FromJson(const nlohmann::json& json, std::string& error);
    // content/settings/ads.json; the defaults (and an error in the log) when it is broken.
    static LocalAdSettings Load();

    const LocalAdFormatSettings& format(AdFormat f) const;
    LocalAdFormatSettings& format(AdFormat f);
};

} // namespace wisp
