// Rewarded ads: shown whenever one is ready; the callback learns whether the reward was earned.
#include "kit/ads/AdsManager.h"

#include "engine/log/Log.h"
#include "engine/sdk/AdNetwork.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"

using namespace wisp;

// False until InitializeRewardedAds has found a key, and the network is not asked before then.
bool AdsManager::IsRewardedAdReady() const {
    return _isEnableRewarded && AdNetwork::Get().IsReady(AdFormat::Rewarded, GetRewardedKey());
}

// Every call invokes requestAnswered once. A refused request runs its callback at once with false;
// an accepted one hands it to CompleteRewarded, which runs it when the ad closes or fails to
// display.
bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
    // A request still waiting for its ad keeps its callback; this one is answered now.
    if (_rewardedPending || !IsRewardedAdReady()) {
        Log::Info(std::string("[Vantor - Ads] Rewarded ad not shown: ") +
                  (_rewardedPending     ? "an earlier request is still waiting for its ad"
                   : !_isEnableRewarded ? "rewarded ads are not set up"
                                        : "no ad is loaded"));
        requestAnswered.Invoke(AdFormat::Rewarded, false);
        if (action) action(false);
        return false;
    }
    requestAnswered.Invoke(AdFormat::Rewarded, true);
    _aRewarded = std::move(action);
    _rewardedPending = true;
    PauseMusic();
    // Clears the mark of an earlier ad before Show, so that an old reward cannot be paid for this
    // one.
    _finishRewarded = false;
    AdNetwork::Get().Show(AdFormat::Rewarded, GetRewardedKey());
    return true;
}

void AdsManager::LoadRewardedAd() { AdNetwork::Get().Load(AdFormat::Rewarded, GetRewardedKey()); }

// With an empty key nothing is subscribed and rewarded ads stay off. The handlers are added before
// the first load so that its result reaches them. Paid revenue has two listeners: one forwards the
// record, the other feeds the analytics sums.
void AdsManager::InitializeRewardedAds() {
    if (GetRewardedKey().empty()) return;
    _isEnableRewarded = true;
    AdEvents& events = AdNetwork::Get().events(AdFormat::Rewarded);
    events.onRewardReceived.Add(this, &AdsManager::OnRewardedReceived);
    events.onHidden.Add(this, &AdsManager::OnRewardedHidden);
    events.onLoadFailed.Add(this, &AdsManager::OnRewardedLoadFailed);
    events.onDisplayFailed.Add(this, &AdsManager::OnRewardedDisplayFailed);
    events.onDisplayed.Add(this, &AdsManager::OnRewardedDisplayed);
    events.onClicked.Add(this, &AdsManager::OnRewardedClicked);
    events.onRevenuePaid.Add(this, &AdsManager::OnRewardedRevenuePaid);
    events.onRevenuePaid.Add(this, &AdsManager::OnAdRevenuePaidEventAnalytics);
    LoadRewardedAd();
}

// The override wins when it is True or False; the configuration decides only for NoOverride.
bool AdsManager::RewardedResetDelay() const {
    switch (rewardedResetDelayOverride) {
        case BooleanOverride::True:
            return true;
        case BooleanOverride::False:
            return false;
        case BooleanOverride::NoOverride:
            break;
    }
    return ksManager()->ksConfig->rewardedResetDelay;
}

// Ends a request once: a second closing event finds the flag down and returns. Flag and callback
// are released before anything outside runs, so the callback may itself call ShowRewarded.
void AdsManager::CompleteRewarded(bool rewarded) {
    if (!_rewardedPending) return;
    _rewardedPending = false;
    std::function<void(bool)> action = std::move(_aRewarded);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    _aRewarded = nullptr;
    requestCompleted.Invoke(AdFormat::Rewarded, rewarded);
    if (action) RunEndCallback("rewarded", [&] { action(rewarded); });
}

// Only remembers the reward; the caller learns of it when OnRewardedHidden completes the request.
void AdsManager::OnRewardedReceived(const std::string&, const AdReward&, const AdInfo&) { _finishRewarded = true; }

// Each failed load schedules one later attempt, so retries go on until a load succeeds.
void AdsManager::OnRewardedLoadFailed(const std::string&, const AdError&) {
    RunLater(2, [this] { LoadRewardedAd(); });
}

// Loads a new ad in any case, but ends the request only if one is pending and its ad is not on
// screen. A visible ad is finished by OnRewardedHidden.
void AdsManager::OnRewardedDisplayFailed(const std::string&, const AdError&, const AdInfo&) {
    LoadRewardedAd();
    if (!_rewardedPending || _rewardedVisible) return;
    // No ad will close: the caller gets its answer now, without the reward.
    if (!IsInterstitialOrRewardedVisible()) UnPauseMusic();
    CompleteRewarded(false);
}

void AdsManager::OnRewardedDisplayed(const std::string&, const AdInfo&) {
    _rewardedVisible = true;
    TimeScaleOff();
    ksManager()->adShown.Invoke(AdFormat::Rewarded);
    ksManager()->dataManager->IncrementRewardedsNb();
}

void AdsManager::OnRewardedClicked(const std::string&, const AdInfo&) {
    ksManager()->adClicked.Invoke(AdFormat::Rewarded);
}

void AdsManager::OnRewardedRevenuePaid(const std::string& adUnitId, const AdInfo& info) {
    ksManager()->adRevenuePaid.Invoke(AdFormat::Rewarded, OnAdRevenuePaidEvent(adUnitId, info));
}

// Undoes what showing did: the time scale and the music are restored before the caller's callback
// runs.
void AdsManager::OnRewardedHidden(const std::string&, const AdInfo&) {
    _rewardedVisible = false;
    TimeScaleOn();
    LoadRewardedAd();
    UnPauseMusic();
    CompleteRewarded(_finishRewarded);
    // Runs after the callback. Restarts the interstitial wait, unless the first-interstitial delay
    // still applies.
    if (RewardedResetDelay() && !ShouldUseFirstInterDelay()) _delayInterstitial = GetInterstitialDelay();
}
