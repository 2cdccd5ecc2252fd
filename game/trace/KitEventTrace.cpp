/*
 * Subscribes handlers that turn kit events into Trace events. They capture nothing, so they depend
 * on no object's lifetime, and Trace drops what they send while it is off. The managers are read
 * once, during Attach: one that is null then gets no handlers, even if it is set later.
 */
#include "game/trace/KitEventTrace.h"

#include "game/run/Trace.h"
#include "kit/ads/AdsManager.h"
#include "kit/core/KSManager.h"
#include "kit/services/AnalyticsManager.h"

using namespace wisp;

namespace {
// Any format other than Rewarded is reported as interstitial.
const char* KindOf(AdFormat format) { return format == AdFormat::Rewarded ? "rewarded" : "interstitial"; }
}  // namespace

void KitEventTrace::Attach(KSManager& hub) {
    if (AdsManager* ads = hub.adsManager.Get()) {
        ads->requestAnswered.Add(
            [](AdFormat format, bool shown) { Trace::Event("ad_answer", {{"kind", KindOf(format)}, {"shown", shown}}); });
        ads->requestCompleted.Add([](AdFormat format, bool rewarded) {
            Trace::Event("ad_completed", {{"kind", KindOf(format)}, {"rewarded", rewarded}});
        });
    }
    hub.adShown.Add([](AdFormat format) { Trace::Event("ad_displayed", {{"kind", KindOf(format)}}); });
    if (AnalyticsManager* analytics = hub.analyticsManager.Get())
        analytics->sessionPosting.Add([] { Trace::Event("analytics_post", {{"document", "session"}}); });
}
