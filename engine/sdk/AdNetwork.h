#pragma once
// An ad mediation network: start-up, consent form, full-screen and banner ads, their
// notifications and the revenue of every impression. Notifications are raised on the main
// thread during the frame's service poll, never inside the call that caused them. For a
// shown full-screen ad they come in this order: displayed, revenue paid, reward received
// (rewarded ads watched long enough), hidden.
#include "engine/core/Event.h"
#include "engine/platform/Service.h"
#include "engine/sdk/AdTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace wisp {

// The notifications of one ad format; every one carries the ad unit identifier first.
struct AdEvents {
    Event<const std::string&, const AdInfo&> onLoaded;
    Event<const std::string&, const AdError&> onLoadFailed;
    Event<const std::string&, const AdInfo&> onDisplayed;
    Event<const std::string&, const AdError&, const AdInfo&> onDisplayFailed;
    Event<const std::string&, const AdInfo&> onClicked;
    Event<const std::string&, const AdInfo&> onRevenuePaid;
    Event<const std::string&, const AdInfo&> onHidden;
    Event<const std::string&, const AdReward&, const AdInfo&> onRewardReceived;  // rewarded ads only
};

class AdNetwork : public Service {
public:
    static AdNetwork& Get() { return ServiceSlot<AdNetwork>::Get(); }
    static AdNetwork& Install(std::unique_ptr<AdNetwork> network) {
        return ServiceSlot<AdNetwork>::Install(std::move(network));
    }
    // The local network, configured from content/settings/ads.json.
    static std::unique_ptr<AdNetwork> CreateDefault();

    // Start-up.
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
    // Asynchronous; raises onInitialized once when ready.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual AdSdkConfiguration configuration() const = 0;
    Event<const AdSdkConfiguration&> onInitialized;

    // Shows the consent form to a user who already went through start-up; `done` receives
    // the error, if the form could not be shown or completed. The user's answer is then
    // hasUserConsent().
    virtual void ShowConsentFormForExistingUser(std::function<void(const std::optional<AdError>&)> done) = 0;
    // The user's consent to personalised ads: unknown until answered (or set by the app from
    // an answer it kept).
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual std::optional<bool> hasUserConsent() const = 0;

    // Interstitial and rewarded ads.
    virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
    virtual void Show(AdFormat format, const std::string& adUnitId, const std::string& placement = "") = 0;

    // The banner: created once (it starts loading), then shown and hidden.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    // A shown banner loads a new ad every refresh interval until this is stopped.
    virtual void StopBannerAutoRefresh(const std::string& adUnitId) = 0;
    virtual void StartBannerAutoRefresh(const std::string& adUnitId) = 0;

    virtual void ShowMediationDebugger() = 0;
    virtual bool mediationDebuggerShown() const = 0;

    AdEvents& events(AdFormat format) { return _events[int(format)]; }

    // The texts the network puts on screen (consent form, ad overlays) come from the app, in
    // its language: `provider` maps a text key to the text, or "" when it has none.
    void SetTextProvider(std::function<std::string(const std::string& key)> provider) {
        _textProvider = std::move(provider);
    }

protected:
    // The app's text for `key`, else `fallback`.
    std::string Text(const std::string& key, const std::string& fallback) const {
        std::string text = _textProvider ? _textProvider(key) : "";
        return text.empty() ? fallback : text;
    }

private:
    AdEvents _events[3];
    std::function<std::string(const std::string& key)> _textProvider;
};

}  // namespace wisp
