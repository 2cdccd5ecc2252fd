#pragma once
// The analytics stand-in: every call is recorded in memory and in a JSON-lines file in the
// data folder (analytics.jsonl). Events logged while collection is off are dropped, as the
// real SDK does. The dependency check answers on the main thread at the next frame.
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/JsonLinesRecorder.h"

namespace wisp {

class LocalAnalyticsSdk : public AnalyticsSdk {
public:
    explicit LocalAnalyticsSdk(std::filesystem::path file = {}, bool collectionEnabled = true);

    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    bool analyticsCollectionEnabled() const override { return _collecting; }
    void Poll() override;

    // {"time", "call", ...}: "log_event" with "name" and "parameters", "check_dependencies",
    // "set_collection" with "enabled".
    const std::vector<nlohmann::ordered_json>& records() const { return _recorder.records(); }

private:
    JsonLinesRecorder _recorder;
    bool _collecting;
    std::vector<std::function<void(DependencyStatus)>> _checks;
};

} // namespace wisp
