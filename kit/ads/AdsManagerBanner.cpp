// The bottom banner and the strip behind it.
#include "kit/ads/AdsManager.h"

#include "engine/sdk/AdNetwork.h"
#include "kit/core/KSManager.h"

using namespace wisp;

void AdsManager::SetBannerTransparencyOverride(BooleanOverride value) {
    _bannerTransparencyOverride = value;
    // Content sets the field before the manager wakes; the banner set-up applies it then.
    if (HasAwoken()) SetBannerTransparency();
}

void AdsManager::SetBannerTransparency() {
    switch (_bannerTransparencyOverride) {
        case BooleanOverride::True:
            ApplyBannerBackground(true);
            break;
        case BooleanOverride::False:
            ApplyBannerBackground(false);
            break;
        case BooleanOverride::NoOverride:
            ApplyBannerBackground(ksManager()->ksConfig->TransparentBannerBackground);
            break;
    }
}

void AdsManager::ApplyBannerBackground(bool transparent) {
    if (iBanner) iBanner->color = transparent ? colors::Clear : colors::White;
}

void AdsManager::HideBanner(bool hide) {
    if (!_isEnableBanner) {
        KSConfig::LogWarning("[Ads] not init");
        return;
    }
    if (hide)
        AdNetwork::Get().HideBanner(GetBannerKey());
    else
        AdNetwork::Get().ShowBanner(GetBannerKey());
    SetActive(iBanner, !hide);
}

void AdsManager::InitializeBannerAds() {
    // The override counts from the start, so one set in content shows without a run-time write.
    SetBannerTransparency();
    std::string key = GetBannerKey();
    if (key.empty()) return;
    _isEnableBanner = true;
    AdNetwork& network = AdNetwork::Get();
    network.CreateBanner(key, BannerPosition::BottomCenter);
    network.SetBannerPlacement(key, "MY_BANNER_PLACEMENT");
    AdEvents& events = network.events(AdFormat::Banner);
    events.onClicked.Add(this, &AdsManager::OnBannerClicked);
    events.onLoaded.Add(this, &AdsManager::OnBannerLoaded);
    events.onRevenuePaid.Add(this, &AdsManager::OnBannerRevenuePaid);
    if (ksManager()->ksConfig->UseBanners) HideBanner(false);
    events.onRevenuePaid.Add(this, &AdsManager::OnAdRevenuePaidEventAnalytics);
    // Behind a full-screen ad nobody sees the banner: it loads no new ads (so earns nothing)
    // until the ad closes.
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        network.events(format).onDisplayed.Add(this, &AdsManager::OnBannerCovered);
        network.events(format).onHidden.Add(this, &AdsManager::OnBannerUncovered);
    }
}

void AdsManager::OnBannerCovered(const std::string&, const AdInfo&) {
    AdNetwork::Get().StopBannerAutoRefresh(GetBannerKey());
}

void AdsManager::OnBannerUncovered(const std::string&, const AdInfo&) {
    AdNetwork::Get().StartBannerAutoRefresh(GetBannerKey());
}

void AdsManager::OnBannerClicked(const std::string&, const AdInfo&) { ksManager()->adClicked.Invoke(AdFormat::Banner); }

// Each loaded banner counts as shown.
void AdsManager::OnBannerLoaded(const std::string&, const AdInfo&) { ksManager()->adShown.Invoke(AdFormat::Banner); }

void AdsManager::OnBannerRevenuePaid(const std::string& adUnitId, const AdInfo& info) {
    ksManager()->adRevenuePaid.Invoke(AdFormat::Banner, OnAdRevenuePaidEvent(adUnitId, info));
}
