/*
 * Connects the game to the attribution SDK and keeps the install record it delivers. Init runs on
 * a return from the background, and its flag gates the other SDK calls: events and consent given
 * earlier are dropped, not queued. The deep link answer is written into attributionData, which the
 * analytics session shares. GetInters and GetRewards stand apart and only turn stored ad counts
 * into bands.
 */
#include "kit/services/AttributionManager.h"
#include "engine/content/Reflection.h"

#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/AttributionSdk.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"
#include "kit/services/RequestManager.h"

#include <algorithm>
#include <cctype>

using namespace wisp;

std::string AttributionManager::API_KEY() const { return ksManager()->ksConfig->MmpApiKey; }

void AttributionManager::Init() {
    if (_attributionSdk) return;
    // Set before the SDK calls, so every later resume returns at the test above and the SDK is
    // started and subscribed once.
    _attributionSdk = true;
    AttributionSdk& sdk = AttributionSdk::Get();
    sdk.Start(API_KEY());
    if (RequestManager* requests = ksManager()->requestManager.Get()) sdk.SetCustomerUserId(requests->GetDeviceKey());
    sdk.Connect();
    sdk.GetDeferredDeeplink([self = Ref<AttributionManager>(this)](const AttributionSdk::DeepLinkData& data) {
        // An answer that finds the component gone is dropped.
        if (self) self->DeferredDeeplinkCallback(data);
    });
    sdk.SubscribeAdRevenue(AdNetwork::Get());
}

void AttributionManager::SendEvent(const std::string& eventName) {
    if (_attributionSdk) AttributionSdk::Get().SendEvent(eventName);
}

void AttributionManager::SetConsent(bool consent) {
    if (!_attributionSdk) return;
    if (consent)
        AttributionSdk::Get().OptIn();
    else
        AttributionSdk::Get().OptOut();
}

// Maps the count to a band from 0 to 7, with each limit belonging to the band above: 4 gives 1, 5
// gives 2 and 50 gives 7.
int AttributionManager::GetInters() const {
    int n = ksManager()->dataManager->GetInterstitialsNb();
    if (n <= 0) return 0;
    if (n < 5) return 1;
    if (n < 10) return 2;
    if (n < 15) return 3;
    if (n < 20) return 4;
    if (n < 25) return 5;
    if (n < 50) return 6;
    return 7;
}

// Bands are multiples of 8 and GetInters stays below 8, so the two can be added without losing
// either: 7 interstitials and 3 rewardeds would give 2 + 24 = 26.
int AttributionManager::GetRewards() const {
    int n = ksManager()->dataManager->GetRewardedsNb();
    if (n <= 0) return 0;
    if (n == 1) return 8;
    if (n == 2) return 16;
    if (n < 5) return 24;
    if (n < 10) return 32;
    if (n < 15) return 40;
    if (n < 20) return 48;
    return 56;
}

void AttributionManager::DeferredDeeplinkCallback(const std::map<std::string, std::string>& data) {
    // Filled in place, not replaced, because an open session may already hold this same object.
    AttributionData& a = *attributionData;
    // Set even when the answer is empty, so it tells "answered" from "not answered yet".
    a.is_init = true;
    const std::pair<const char*, OptionalText AttributionData::*> texts[] = {
        {"advertising_id", &AttributionData::advertising_id},
        {"ad_network", &AttributionData::ad_network},
        {"campaign_id", &AttributionData::campaign_id},
        {"campaign_name", &AttributionData::campaign_name},
        {"site_id", &AttributionData::site_id},
        {"referrer", &AttributionData::referrer},
        {"deferred_deeplink_url", &AttributionData::deferred_deeplink_url},
    };
    // A key missing from the answer leaves its member untouched, so a text never received stays
    // empty.
    for (const auto& [key, member] : texts)
        if (auto it = data.find(key); it != data.end()) a.*member = it->second;
    const std::pair<const char*, bool AttributionData::*> flags[] = {
        {"clicked_tenjin_link", &AttributionData::clicked_tenjin_link},
        {"is_first_session", &AttributionData::is_first_session},
    };
    for (const auto& [key, member] : flags) {
        auto it = data.find(key);
        if (it == data.end()) continue;
        std::string value = it->second;
        // Makes "True" and "TRUE" count as true; any other text, "1" included, gives false. The
        // unsigned char parameter matters, since tolower is undefined for negative values.
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        a.*member = value == "true";
    }
}

void AttributionManager::OnApplicationPause(bool paused) {
    if (!paused) Init();
}

WISP_FIELDS(AttributionManager)
