#pragma once
// An attribution (mobile measurement) SDK: started with an API key, it records the install
// and sessions, answers the deferred deep link, takes events by name and the user's consent.
#include "engine/platform/Service.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace wisp {

class AdNetwork;

class AttributionSdk : public Service {
public:
    using DeepLinkData = std::map<std::string, std::string>;

    static AttributionSdk& Get() { return ServiceSlot<AttributionSdk>::Get(); }
    static AttributionSdk& Install(std::unique_ptr<AttributionSdk> sdk) {
        return ServiceSlot<AttributionSdk>::Install(std::move(sdk));
    }
    // Records to the data folder, deep link from content/settings/attribution.json.
    static std::unique_ptr<AttributionSdk> CreateDefault();

    virtual void Start(const std::string& apiKey) = 0;
    virtual void SetCustomerUserId(const std::string& id) = 0;
    // Records the install or a new session.
    virtual void Connect() = 0;
    // `done` receives the attribution data on a following frame.
    virtual void GetDeferredDeeplink(std::function<void(const DeepLinkData&)> done) = 0;
    // Reports the revenue of every ad impression of `network`.
    virtual void SubscribeAdRevenue(AdNetwork& network) = 0;
    virtual void SendEvent(const std::string& name) = 0;
    virtual void OptIn() = 0;
    virtual void OptOut() = 0;
};

} // namespace wisp
