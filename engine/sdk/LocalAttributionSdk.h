#pragma once
// The attribution stand-in: calls are recorded in memory and in a JSON-lines file in the data
// folder (attribution.jsonl); nothing leaves the machine. Calls made before Start and events
// sent while opted out are dropped. The deferred deep link is the "deferredDeeplink" object
// of content/settings/attribution.json, answered after its "answerSeconds" of real time.
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/JsonLinesRecorder.h"

#include <vector>

namespace wisp {

class LocalAttributionSdk : public AttributionSdk {
public:
    struct Settings {
        DeepLinkData deferredDeeplink;
        double answerSeconds = 0;
        // content/settings/attribution.json; empty settings when it is broken.
        static Settings Load();
        // Missing members keep their defaults; `error` says what is broken.
        static Settings FromJson(const nlohmann::json& json, std::string& error);
    };

    explicit LocalAttributionSdk(std::filesystem::path file = {}, Settings settings = Settings::Load());
    ~LocalAttributionSdk() override;

    void Start(const std::string& apiKey) override;
    void SetCustomerUserId(const std::string& id) override;
    void Connect() override;
    void GetDeferredDeeplink(std::function<void(const DeepLinkData&)> done) override;
    void SubscribeAdRevenue(AdNetwork& network) override;
    void SendEvent(const std::string& name) override;
    void OptIn() override;
    void OptOut() override;
    void Poll() override;

    // {"time", "call", ...}: "start" (api_key), "customer_user_id" (id), "connect",
    // "deferred_deeplink", "event" (name), "ad_revenue" (format, network, ad_unit, revenue,
    // country), "opt_in", "opt_out".
    const std::vector<nlohmann::ordered_json>& records() const { return _recorder.records(); }

private:
    bool Ready(const char* call) const;

    JsonLinesRecorder _recorder;
    Settings _settings;
    bool _started = false;
    bool _optedOut = false;
    struct Waiting {
        double due;
        std::function<void(const DeepLinkData&)> done;
    };
    std::vector<Waiting> _deepLinks;
    // Listeners on the ad network hold this; they go quiet once this SDK is gone.
    std::shared_ptr<LocalAttributionSdk*> _self;
};

}  // namespace wisp
