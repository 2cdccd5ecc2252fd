// Interstitials: paced by a countdown in real time, armed by the first request of the run.
#include "kit/ads/AdsManager.h"

#include "engine/log/Log.h"
#include "engine/sdk/AdNetwork.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"

#include <cmath>

using namespace wisp;

// Stops holding once an interstitial has been displayed, because OnInterstitialDisplayed raises
// the count tested here.
bool AdsManager::ShouldUseFirstInterDelay() const {
    const KSManager& hub = *ksManager();
    const KSConfig& config = *hub.ksConfig;
    return hub.IsFirstTimeAppLaunched() && hub.dataManager->GetInterstitialsNb() == 0 &&
           (config.useCustomFirstInterDelay || useCustomFirstInterDelayOverride == BooleanOverride::True) &&
           (config.firstInterstitialDelay > 0 || customFirstInterDelayOverride >= 0);
}

// Overrides count from 0 up, so 0 means no wait and -1 means unset. With the first-launch delay in
// use at 60, InterstitialInterval 30 and no overrides, the run starts with 60 s and waits 30 s
// after each closed ad.
float AdsManager::GetInterstitialDelay() const {
    const KSConfig& config = *ksManager()->ksConfig;
    if (ShouldUseFirstInterDelay())
        return customFirstInterDelayOverride >= 0 ? customFirstInterDelayOverride : config.firstInterstitialDelay;
    return delayInterstitialOverride >= 0 ? delayInterstitialOverride : config.InterstitialInterval;
}

// ignoreDelay lifts only the countdown; the arming request, the set-up and a loaded ad are still
// required.
bool AdsManager::IsInterstitialAdReady(bool ignoreDelay) const {
    return _canDisplayInterstitial && _isEnableInterstitial && (_delayInterstitial <= 0 || ignoreDelay) &&
           AdNetwork::Get().IsReady(AdFormat::Interstitial, GetInterstitialKey());
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float delay, bool ignoreDelay) {
    // A request still waiting for its ad keeps its place; this one continues at once.
    if (_interstitialPending || !IsInterstitialAdReady(ignoreDelay)) {
        // Logged before the flag below is set, or the arming request would be given the wrong
        // reason.
        Log::Info("[Vantor - Ads] Interstitial not shown: " + InterstitialNotShownReason(ignoreDelay));
        _canDisplayInterstitial = true;
        requestAnswered.Invoke(AdFormat::Interstitial, false);
        if (action) action();
        return false;
    }
    requestAnswered.Invoke(AdFormat::Interstitial, true);
    // Delay -1 shows the ad at once without the cover, 0 at once with it, and 2 puts the cover up
    // now and the ad 2 s later.
    SetActive(iInterstitial, delay >= 0);
    PauseMusic();
    _aInterstitial = std::move(action);
    // Set before the ad is asked for, so a failure reported straight away still finds the
    // callback. While it is true, no other request can overwrite _aInterstitial.
    _interstitialPending = true;
    if (delay > 0)
        RunLater(delay, [this] { _ShowInterstitial(); });
    else
        _ShowInterstitial();
    return true;
}

// Tests in the order in which a request is refused, which leaves the last return for a network
// with nothing ready. Rounding up keeps 0.2 s from being logged as 0.
std::string AdsManager::InterstitialNotShownReason(bool ignoreDelay) const {
    if (_interstitialPending) return "an earlier request is still waiting for its ad";
    if (!_canDisplayInterstitial) return "the first request of the run only arms interstitials";
    if (!_isEnableInterstitial) return "interstitials are not set up";
    if (_delayInterstitial > 0 && !ignoreDelay)
        return "the interval between interstitials has " + std::to_string(int(std::ceil(_delayInterstitial))) +
               " s left";
    return "no ad is loaded";
}

void AdsManager::_ShowInterstitial() { AdNetwork::Get().Show(AdFormat::Interstitial, GetInterstitialKey()); }

void AdsManager::LoadInterstitial() { AdNetwork::Get().Load(AdFormat::Interstitial, GetInterstitialKey()); }

void AdsManager::InitializeInterstitialAds() {
    if (GetInterstitialKey().empty()) return;
    _isEnableInterstitial = true;
    _delayInterstitial = GetInterstitialDelay();
    AdEvents& events = AdNetwork::Get().events(AdFormat::Interstitial);
    events.onLoadFailed.Add(this, &AdsManager::OnInterstitialLoadFailed);
    events.onDisplayFailed.Add(this, &AdsManager::OnInterstitialDisplayFailed);
    events.onHidden.Add(this, &AdsManager::OnInterstitialHidden);
    events.onDisplayed.Add(this, &AdsManager::OnInterstitialDisplayed);
    events.onClicked.Add(this, &AdsManager::OnInterstitialClicked);
    events.onRevenuePaid.Add(this, &AdsManager::OnInterstitialRevenuePaid);
    events.onRevenuePaid.Add(this, &AdsManager::OnAdRevenuePaidEventAnalytics);
    // Comes last, when the failure handler that retries is already attached.
    LoadInterstitial();
}

// Flag and callback are cleared before the callback runs, so it may request another interstitial
// without having its new action wiped. The early return keeps a second closing event from
// completing the request twice.
void AdsManager::CompleteInterstitial() {
    if (!_interstitialPending) return;
    _interstitialPending = false;
    std::function<void()> action = std::move(_aInterstitial);
    _aInterstitial = nullptr;
    requestCompleted.Invoke(AdFormat::Interstitial, false);
    if (action) RunEndCallback("interstitial", action);
}

// Each failure schedules one more try 2 s later, with no limit on the number of tries.
void AdsManager::OnInterstitialLoadFailed(const std::string&, const AdError&) {
    RunLater(2, [this] { LoadInterstitial(); });
}

// The countdown is not restarted here, so a failed display does not postpone the next ad.
void AdsManager::OnInterstitialDisplayFailed(const std::string&, const AdError&, const AdInfo&) {
    LoadInterstitial();
    if (!_interstitialPending || _interstitialVisible) return;
    // No ad will close: the caller continues now, as if the ad had closed at once. The music
    // stays paused while another full-screen ad is still on screen.
    if (!IsInterstitialOrRewardedVisible()) UnPauseMusic();
    SetActive(iInterstitial, false);
    CompleteInterstitial();
}

void AdsManager::OnInterstitialDisplayed(const std::string&, const AdInfo&) {
    _interstitialVisible = true;
    TimeScaleOff();
    ksManager()->adShown.Invoke(AdFormat::Interstitial);
    ksManager()->dataManager->IncrementInterstitialsNb();
}

void AdsManager::OnInterstitialClicked(const std::string&, const AdInfo&) {
    ksManager()->adClicked.Invoke(AdFormat::Interstitial);
}

void AdsManager::OnInterstitialRevenuePaid(const std::string& adUnitId, const AdInfo& info) {
    ksManager()->adRevenuePaid.Invoke(AdFormat::Interstitial, OnAdRevenuePaidEvent(adUnitId, info));
}

// Game time and music are restored before the caller's callback runs, so game code does not resume
// in a frozen, silent game.
void AdsManager::OnInterstitialHidden(const std::string&, const AdInfo&) {
    _interstitialVisible = false;
    TimeScaleOn();
    LoadInterstitial();
    UnPauseMusic();
    SetActive(iInterstitial, false);
    CompleteInterstitial();
    // Counted from the closing of the ad, so the time spent watching it does not shorten the
    // interval.
    _delayInterstitial = GetInterstitialDelay();
}
