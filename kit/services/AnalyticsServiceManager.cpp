#include "kit/services/AnalyticsServiceManager.h"
#include "engine/content/Reflection.h"

#include "engine/sdk/AnalyticsSdk.h"

using namespace wisp;

void AnalyticsServiceManager::Start() {
    AnalyticsSdk& sdk = AnalyticsSdk::Get();
    // Whatever the check found, collection goes on; the answer may come from a worker thread,
    // so it touches nothing but the SDK it belongs to.
    sdk.CheckAndFixDependencies([&sdk](DependencyStatus) { sdk.SetAnalyticsCollectionEnabled(true); });
}

WISP_FIELDS(AnalyticsServiceManager)
