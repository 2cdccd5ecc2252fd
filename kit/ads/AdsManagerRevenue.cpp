// Revenue of every paid impression: a record in the analytics session, and an "ad_impression"
// event once the amounts of a format, network and country add up to the threshold.
#include "kit/ads/AdsManager.h"

#include "engine/sdk/AnalyticsSdk.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"

using namespace wisp;

// Builds the record that OnRewardedRevenuePaid passes on. The amount is narrowed to float here,
// while the analytics handler adds up in double. Without an SDK configuration the country keeps
// its default.
AdData AdsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) const {
    (void)adUnitId;  // the impression carries it too
    AdData ad;
    ad.revenue = float(info.revenue);
    if (_sdkConfiguration) ad.country_code = _sdkConfiguration->countryCode;
    ad.network_name = info.networkName;
    ad.ad_unit_id = info.adUnitIdentifier;
    ad.network_placement = info.networkPlacement;
    ad.placement = info.placement;
    ad.creative_id = info.creativeIdentifier;
    return ad;
}

// Sends an event only once the sum for a key reaches the threshold. If the threshold were 0.01,
// three payments of 0.004 would store 0.004, then 0.008, then send one event of 0.012.
void AdsManager::OnAdRevenuePaidEventAnalytics(const std::string& adUnitId, const AdInfo& info) {
    double value = info.revenue;
    std::string key = info.adFormat + info.networkName + (_sdkConfiguration ? _sdkConfiguration->countryCode : "");
    KSDataManager& store = *ksManager()->dataManager;
    if (auto it = _tooSmallRevenuesRR.find(key); it != _tooSmallRevenuesRR.end()) {
        value += it->second;
        if (value >= kRevenueThreshold) {
            // The sum is dropped because the event below carries all of it; the next payment for
            // this key starts from nothing.
            _tooSmallRevenuesRR.erase(it);
        } else {
            it->second = value;
            store.SetRedRockRevenue(_tooSmallRevenuesRR);
            return;
        }
    } else if (value < kRevenueThreshold) {
        _tooSmallRevenuesRR[key] = value;
        store.SetRedRockRevenue(_tooSmallRevenuesRR);
        return;
    }
    AnalyticsSdk::Get().LogEvent("ad_impression", {
                                                      {"ad_platform", std::string("AppLovin")},
                                                      {"ad_source", info.networkName},
                                                      {"ad_unit_name", adUnitId},
                                                      {"ad_format", info.adFormat},
                                                      {"value", value},
                                                      {"currency", std::string("USD")},
                                                  });
    // Saves the map after the erase, so a sum already sent is not loaded and counted again.
    store.SetRedRockRevenue(_tooSmallRevenuesRR);
}
