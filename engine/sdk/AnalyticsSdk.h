#pragma once
// An analytics SDK: events by name with named parameters, a dependency check to run before
// use, and a switch for data collection.
#include "engine/platform/Service.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace wisp {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double, int64_t> value;
};

enum class DependencyStatus { Available, Unavailable };

class AnalyticsSdk : public Service {
public:
    static AnalyticsSdk& Get() { return ServiceSlot<AnalyticsSdk>::Get(); }
    static AnalyticsSdk& Install(std::unique_ptr<AnalyticsSdk> sdk) {
        return ServiceSlot<AnalyticsSdk>::Install(std::move(sdk));
    }
    // Records to the data folder (LocalAnalyticsSdk).
    static std::unique_ptr<AnalyticsSdk> CreateDefault();

    // Parameters keep their order.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;
    // Asynchronous: `done` runs on a following frame. (A real SDK may answer on a worker
    // thread; callers keep the continuation to switching collection on.)
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual bool analyticsCollectionEnabled() const = 0;
};

} // namespace wisp
