/*
 * Wraps the ad and translation managers so that screens need no null checks of their own. Both ad
 * requests are traced first, and each still calls its callback when there is no ads manager.
 */
#include "game/menus/KitServices.h"

#include "game/run/KSBehaviour.h"
#include "game/run/Trace.h"
#include "kit/ads/AdsManager.h"
#include "kit/core/KSManager.h"
#include "kit/services/I18nManager.h"

namespace kit {

AdsManager* Ads() { return KSBehaviour::KSMANAGER ? KSBehaviour::KSMANAGER->adsManager.Get() : nullptr; }

bool RewardedReady() {
    AdsManager* ads = Ads();
    return ads && ads->IsRewardedAdReady();
}

void Interstitial(const char* why, std::function<void()> action) {
    Trace::Event("ad_request", {{"kind", "interstitial"}, {"for", why}});
    if (AdsManager* ads = Ads())
        ads->ShowInterstitial(std::move(action), -1, false);
    else
        action();
}

void Rewarded(const char* why, std::function<void(bool)> done) {
    Trace::Event("ad_request", {{"kind", "rewarded"}, {"for", why}});
    // Copied into a string because the callback may run long after the caller's pointer is valid.
    std::string reason = why;
    // Both paths below use this wrapper, so a request without ads is also traced, as an outcome
    // with `rewarded` false.
    auto traced = [reason, done = std::move(done)](bool status) {
        Trace::Event("ad_outcome", {{"kind", "rewarded"}, {"for", reason}, {"rewarded", status}});
        done(status);
    };
    if (AdsManager* ads = Ads())
        ads->ShowRewarded(std::move(traced));
    else
        traced(false);
}

std::string Text(const std::string& key) {
    I18nManager* i18n = KSBehaviour::KSMANAGER ? KSBehaviour::KSMANAGER->i18nManager.Get() : nullptr;
    return i18n ? i18n->GetString(key) : key;
}

}  // namespace kit
