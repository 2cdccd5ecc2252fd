// Rewarded ads: shown whenever one is ready; the callback learns whether the reward was earned.
#include "kit/ads/AdsManager.h"

#include "engine/sdk/AdNetwork.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"
#include "kit/services/AnalyticsManager.h"

using namespace wisp;

bool AdsManager::IsRewardedAdReady() const {
    return _isEnableRewarded && AdNetwork::Get().IsReady(AdFormat::Rewarded, GetRewardedKey());
}

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
    // A request still waiting for its ad keeps its callback; this one is answered now.
    if (_rewardedPending || !IsRewardedAdReady()) {
        requestAnswered.Invoke(AdFormat::Rewarded, false);
        if (action) action(false);
        return false;
    }
    requestAnswered.Invoke(AdFormat::Rewarded, true);
    _aRewarded = std::move(action);
    _rewardedPending = true;
    PauseMusic();
    _finishRewarded = false;
    AdNetwork::Get().Show(AdFormat::Rewarded, GetRewardedKey());
    return true;
}

void AdsManager::LoadRewardedAd() { AdNetwork::Get().Load(AdFormat::Rewarded, GetRewardedKey()); }

void AdsManager::InitializeRewardedAds() {
    if (GetRewardedKey().empty()) return;
    _isEnableRewarded = true;
    AdEvents& events = AdNetwork::Get().events(AdFormat::Rewarded);
    Listen(events.onRewardReceived, &AdsManager::OnRewardedReceived);
    Listen(events.onHidden, &AdsManager::OnRewardedHidden);
    Listen(events.onLoadFailed, &AdsManager::OnRewardedLoadFailed);
    Listen(events.onDisplayFailed, &AdsManager::OnRewardedDisplayFailed);
    Listen(events.onDisplayed, &AdsManager::OnRewardedDisplayed);
    Listen(events.onClicked, &AdsManager::OnRewardedClicked);
    Listen(events.onRevenuePaid, &AdsManager::OnRewardedRevenuePaid);
    Listen(events.onRevenuePaid, &AdsManager::OnAdRevenuePaidEventAnalytics);
    LoadRewardedAd();
}

bool AdsManager::RewardedResetDelay() const {
    switch (rewardedResetDelayOverride) {
    case BooleanOverride::True: return true;
    case BooleanOverride::False: return false;
    case BooleanOverride::NoOverride: break;
    }
    return ksManager()->ksConfig->rewardedResetDelay;
}

void AdsManager::CompleteRewarded(bool rewarded) {
    if (!_rewardedPending) return;
    _rewardedPending = false;
    std::function<void(bool)> action = std::move(_aRewarded);
    _aRewarded = nullptr;
    requestCompleted.Invoke(AdFormat::Rewarded, rewarded);
    if (action) RunEndCallback("rewarded", [&] { action(rewarded); });
}

void AdsManager::OnRewardedReceived(const std::string&, const AdReward&, const AdInfo&) { _finishRewarded = true; }

void AdsManager::OnRewardedLoadFailed(const std::string&, const AdError&) {
    RunLater(2, [this] { LoadRewardedAd(); });
}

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
    adDisplayed.Invoke(AdFormat::Rewarded);
    ksManager()->analyticsManager->RewardedShow();
    ksManager()->dataManager->IncrementRewardedsNb();
}

void AdsManager::OnRewardedClicked(const std::string&, const AdInfo&) { ksManager()->analyticsManager->RewardedClick(); }

void AdsManager::OnRewardedRevenuePaid(const std::string& adUnitId, const AdInfo& info) {
    ksManager()->analyticsManager->AddRewardedAdData(OnAdRevenuePaidEvent(adUnitId, info));
}

void AdsManager::OnRewardedHidden(const std::string&, const AdInfo&) {
    _rewardedVisible = false;
    TimeScaleOn();
    LoadRewardedAd();
    UnPauseMusic();
    CompleteRewarded(_finishRewarded);
    if (RewardedResetDelay() && !ShouldUseFirstInterDelay()) _delayInterstitial = GetInterstitialDelay();
}
