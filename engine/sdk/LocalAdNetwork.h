#pragma once
// An ad network that serves local ads, for the desktop build and tests. Loads take a set
// latency and fill at a set rate (drawn from the engine's generator); a shown full-screen ad
// sits on screen with a countdown in real time until its close button appears, and a rewarded
// one earns its reward after a set watch time. Everything advances in the service poll on the
// engine's real (unscaled) time, so it keeps running while the game's time scale is 0.
// The desktop player draws overlay() and forwards taps.
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/LocalAdSettings.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

namespace wisp {

class LocalAdNetwork : public AdNetwork {
public:
    explicit LocalAdNetwork(LocalAdSettings settings = LocalAdSettings::Load());

    void SetUserId(const std::string& id) override { _userId = id; }
    void SetVerboseLogging(bool enabled) override { _verbose = enabled; }
    void SetExtraParameter(const std::string& key, const std::string& value) override { _extras[key] = value; }
    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    AdSdkConfiguration configuration() const override { return _settings.configuration; }
    void ShowConsentFormForExistingUser(std::function<void(const std::optional<AdError>&)> done) override;
    void SetHasUserConsent(bool consent) override { _consent = consent; }
    std::optional<bool> hasUserConsent() const override { return _consent; }
    void Load(AdFormat format, const std::string& adUnitId) override;
    bool IsReady(AdFormat format, const std::string& adUnitId) const override;
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement = "") override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void StopBannerAutoRefresh(const std::string& adUnitId) override;
    void StartBannerAutoRefresh(const std::string& adUnitId) override;
    void ShowMediationDebugger() override { _debugger = true; }
    bool mediationDebuggerShown() const override { return _debugger; }
    void Poll() override;

    // Changes apply from the next load or show.
    LocalAdSettings& settings() { return _settings; }
    const std::string& userId() const { return _userId; }
    bool verboseLogging() const { return _verbose; }
    std::string extraParameter(const std::string& key) const;

    // The player's side: what is on screen and what the user did.
    AdOverlay overlay() const;
    // A tap in normalised screen coordinates; true when the ads took it (the game must not).
    bool Tap(glm::vec2 point);
    void TapClose();  // ignored until the close button is visible
    void ClickAd();   // the full-screen ad
    void ClickBanner();
    // The user's answer on the consent form.
    void AnswerConsentForm(bool consent);
    void CloseMediationDebugger() { _debugger = false; }

private:
    enum class SlotState { Empty, Loading, Ready, Showing };
    struct Slot {
        SlotState state = SlotState::Empty;
        AdInfo ad;
        uint64_t generation = 0;
    };
    struct OnScreen {
        bool active = false;   // between an accepted Show and the hidden notification
        bool visible = false;  // displayed
        bool closing = false;
        uint64_t id = 0;
        AdFormat format = AdFormat::Interstitial;
        AdInfo ad;
        double shownAt = 0;
        bool rewardEarned = false;
    };
    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        std::string placement;
        bool visible = false;
        bool loading = false;
        bool loaded = false;
        bool impressionPaid = false;
        bool autoRefresh = true;
        bool reloadWhenShown = false;  // a refresh fell due while hidden or stopped
        AdInfo ad;
    };
    struct Timed {
        double due;
        uint64_t order;
        std::function<void()> run;
    };

    double Now() const;
    void After(double seconds, std::function<void()> action);
    void Trace(const std::string& text) const;
    bool Chance(double rate) const;
    AdInfo DrawAd(AdFormat format, const std::string& adUnitId, const std::string& placement);
    void FailDisplay(AdFormat format, const std::string& adUnitId, AdError error, AdInfo ad);
    void Present(uint64_t id);
    void Hide(uint64_t id);
    void LoadBanner(const std::string& adUnitId);
    void BannerLoaded(const std::string& adUnitId);
    void PayBannerImpression(const std::string& adUnitId);
    const Banner* VisibleBanner(std::string* adUnitId = nullptr) const;
    bool CloseButtonVisible() const;

    LocalAdSettings _settings;
    std::string _userId;
    bool _verbose = false;
    std::map<std::string, std::string> _extras;
    bool _initializing = false;
    bool _initialized = false;
    bool _consentForm = false;
    std::optional<bool> _consent;
    std::function<void(const std::optional<AdError>&)> _consentDone;
    bool _debugger = false;
    // By format and ad unit; looked up without copying the unit's name.
    struct SlotOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::tie(a.first, a.second) < std::tie(b.first, b.second);
        }
    };
    using SlotKey = std::pair<AdFormat, std::string>;
    std::map<SlotKey, Slot, SlotOrder> _slots;
    std::map<std::string, Banner> _banners;
    OnScreen _onScreen;
    uint64_t _nextShowId = 0;
    uint64_t _nextCreative = 0;
    std::vector<Timed> _timeline;
    uint64_t _nextOrder = 0;
};

}  // namespace wisp
