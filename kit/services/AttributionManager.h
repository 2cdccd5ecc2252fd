#pragma once
// The attribution provider: a wrapper of the attribution SDK. Started by MmpManager once the
// ad mediation SDK is ready (and again, to no effect, on every return to the foreground); it
// records the install, asks for the deferred deep link and forwards events and consent.
#include "engine/core/Component.h"
#include "kit/services/AnalyticsData.h"
#include "kit/services/MmpBaseManager.h"

#include <map>
#include <memory>
#include <string>

class AttributionManager : public MmpBaseManager {
public:
    WISP_TYPE(AttributionManager, MmpBaseManager)

    // The SDK's API key (the configuration's MmpApiKey).
    std::string API_KEY() const;

    // The install record, linked into every analytics session.
    std::shared_ptr<AttributionData> attributionData = std::make_shared<AttributionData>();

    void Init() override;
    void SendEvent(const std::string& eventName) override;
    void SetConsent(bool consent) override;

    // Conversion buckets of the interstitials and rewarded ads shown so far.
    int GetInters() const;
    int GetRewards() const;

    void DeferredDeeplinkCallback(const std::map<std::string, std::string>& data);

    void OnApplicationPause(bool paused) override;

private:
    bool _attributionSdk = false;  // the SDK was started
};
