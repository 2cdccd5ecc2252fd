/*
 * Turns analytics calls into JSON records for one recorder and holds dependency-check callbacks
 * until Poll answers them. Only LogEvent looks at the collection flag; dependency checks and the
 * switching of collection are recorded in either state. Without Poll no check is ever answered.
 */
#include "engine/sdk/LocalAnalyticsSdk.h"

#include "engine/platform/DataFolder.h"

namespace wisp {

std::unique_ptr<AnalyticsSdk> AnalyticsSdk::CreateDefault() { return std::make_unique<LocalAnalyticsSdk>(); }

LocalAnalyticsSdk::LocalAnalyticsSdk(std::filesystem::path file, bool collectionEnabled)
    : _recorder(file.empty() ? DataFolder::Path() / "analytics.jsonl" : std::move(file)),
      _collecting(collectionEnabled) {}

void LocalAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!_collecting) return;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // A parameter name given twice keeps its last value.
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
    _recorder.Append({{"call", "log_event"}, {"name", name}, {"parameters", values}});
}

void LocalAnalyticsSdk::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    _recorder.Append({{"call", "check_dependencies"}});
    if (done) _checks.push_back(std::move(done));
}

void LocalAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    _collecting = enabled;
    _recorder.Append({{"call", "set_collection"}, {"enabled", enabled}});
}

void LocalAnalyticsSdk::Poll() {
    // Swapping the list out first lets a callback ask for another check: it lands in _checks for
    // the next Poll instead of growing the vector being looped over.
    std::vector<std::function<void(DependencyStatus)>> checks;
    checks.swap(_checks);
    for (auto& done : checks) done(DependencyStatus::Available);
}

} // namespace wisp
