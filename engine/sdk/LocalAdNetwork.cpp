/*
 * Simulates an ad SDK on a timeline of delayed actions: a request changes state at once and queues
 * its outcome, and Poll later runs what has fallen due, so listeners are called from Poll and not
 * from inside the request. A full-screen ad is loaded into a slot kept per format and ad unit,
 * then shown, presented and hidden through one on-screen record that all slots share. Banners have
 * their own records and reload themselves on a refresh timer. Loads fail until initialization has
 * finished. The player draws the overlay and passes taps back, which become consent answers,
 * clicks and closes.
 */
#include "engine/sdk/LocalAdNetwork.h"

#include "engine/core/Random.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace wisp {
namespace {

// `pattern` with "{0}" replaced by `value`.
std::string Fill(std::string pattern, const std::string& value) {
    // Only the first "{0}" is replaced: "Reward in {0} s" with "7" gives "Reward in 7 s". A
    // pattern without it comes back unchanged.
    if (size_t at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}

std::string Lower(std::string text) {
    // The cast is needed because tolower is undefined for negative values, which a plain char can
    // hold for bytes outside ASCII.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::unique_ptr<AdNetwork> AdNetwork::CreateDefault() { return std::make_unique<LocalAdNetwork>(); }

LocalAdNetwork::LocalAdNetwork(LocalAdSettings settings) : _settings(std::move(settings)) {}

double LocalAdNetwork::Now() const { return Engine::Get().time().unscaledTime; }

void LocalAdNetwork::After(double seconds, std::function<void()> action) {
    // A negative delay counts as zero, and even a zero delay waits for Poll. The running order
    // number separates actions that fall due at the same time.
    _timeline.push_back({Now() + std::max(0.0, seconds), _nextOrder++, std::move(action)});
}

void LocalAdNetwork::Poll() {
    // What falls due now runs in time order; what it schedules waits for a later poll.
    double now = Now();
    // Entries still waiting move to the front and stay; the rest are moved into a local list
    // before any runs, because an action may call After and so grow the timeline. At now = 10,
    // entries due at 9, 12 and 10 leave 12 waiting and run 9, then 10.
    auto split =
        std::stable_partition(_timeline.begin(), _timeline.end(), [now](const Timed& t) { return t.due > now; });
    std::vector<Timed> due(std::make_move_iterator(split), std::make_move_iterator(_timeline.end()));
    _timeline.erase(split, _timeline.end());
    // Equal times run in the order they were queued, which Hide and Show rely on for actions
    // queued with zero delay in one frame.
    std::sort(due.begin(), due.end(),
              [](const Timed& a, const Timed& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Timed& t : due) t.run();
}

void LocalAdNetwork::Trace(const std::string& text) const {
    if (_verbose) Log::Info("[LocalAdNetwork] " + text);
}

bool LocalAdNetwork::Chance(double rate) const {
    // Rates of 0 and 1 are settled without a draw, so certain outcomes do not advance the random
    // generator.
    if (rate <= 0) return false;
    if (rate >= 1) return true;
    return Random::Value() < rate;
}

std::string LocalAdNetwork::extraParameter(const std::string& key) const {
    auto it = _extras.find(key);
    return it == _extras.end() ? "" : it->second;
}

AdInfo LocalAdNetwork::DrawAd(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    const LocalAdFormatSettings& f = _settings.format(format);
    // The list must hold at least one entry. With exactly one, no random number is drawn.
    size_t pick = _settings.networks.size() > 1 ? size_t(Random::Range(0, int(_settings.networks.size()))) : 0;
    const LocalAdNetworkEntry& network = _settings.networks[pick];
    AdInfo ad;
    ad.adUnitIdentifier = adUnitId;
    ad.adFormat = AdFormatLabel(format);
    ad.networkName = network.name;
    ad.networkPlacement = network.placement;
    ad.placement = placement;
    ad.creativeIdentifier = "local-" + Lower(ad.adFormat) + "-" + std::to_string(++_nextCreative);
    // The revenue is fixed when the ad is drawn, so the loaded and revenue events report the same
    // amount. A range of 0.01 to 0.03 with a draw of 0.5 gives 0.02; if the maximum is not above
    // the minimum, the minimum is used.
    ad.revenue =
        f.revenueMax > f.revenueMin ? f.revenueMin + (f.revenueMax - f.revenueMin) * Random::Value() : f.revenueMin;
    ad.countryCode = _settings.configuration.countryCode;
    return ad;
}

// ---- start-up and consent ----------------------------------------------------

void LocalAdNetwork::Initialize() {
    // The first flag stays set after completion, so the start-up action is queued once per object
    // however often this is called.
    if (_initializing || _initialized) return;
    _initializing = true;
    After(_settings.initializationSeconds, [this] {
        // Set before the event, so a listener can start loading ads straight from onInitialized.
        _initialized = true;
        Trace("initialised for user " + _userId);
        onInitialized.Invoke(_settings.configuration);
    });
}

void LocalAdNetwork::ShowConsentFormForExistingUser(std::function<void(const std::optional<AdError>&)> done) {
    // Failures go through the timeline too, so the caller's callback does not run before this
    // method has returned.
    auto fail = [this, done](std::string message) {
        After(0, [done, message] {
            if (done) done(AdError{AdError::kConsentFormFailed, message});
        });
    };
    if (!_settings.consentFormError.empty()) return fail(_settings.consentFormError);
    // There is room for one pending callback, so a second request is refused; accepting it would
    // overwrite the first caller's.
    if (_consentForm) return fail("The consent form is already on screen");
    _consentForm = true;
    _consentDone = std::move(done);
    // A negative setting leaves the form open until the user answers. Otherwise the timer accepts
    // on the user's behalf, and does nothing if no form is open by then.
    if (_settings.consentFormAutoCloseSeconds >= 0)
        After(_settings.consentFormAutoCloseSeconds, [this] { AnswerConsentForm(true); });
}

void LocalAdNetwork::AnswerConsentForm(bool consent) {
    if (!_consentForm) return;
    _consentForm = false;
    _consent = consent;
    Trace(std::string("consent ") + (consent ? "given" : "declined"));
    // The answer is already stored when the callback runs, so it can read hasUserConsent(). The
    // member is cleared afterwards because a moved-from std::function has an unspecified state.
    After(0, [done = std::move(_consentDone)] {
        if (done) done(std::nullopt);
    });
    _consentDone = nullptr;
}

// ---- interstitial and rewarded -------------------------------------------------

void LocalAdNetwork::Load(AdFormat format, const std::string& adUnitId) {
    if (format == AdFormat::Banner) {
        Log::Warning("[LocalAdNetwork] banners load by themselves once created");
        return;
    }
    AdEvents& ev = events(format);
    if (!_initialized) {
        After(0, [&ev, adUnitId] {
            ev.onLoadFailed.Invoke(adUnitId, {AdError::kNotInitialized, "SDK not initialized"});
        });
        return;
    }
    Slot& slot = _slots[{format, adUnitId}];
    // A repeated load raises no event, only a trace. A caller must not wait for an answer to this
    // call; a load already in progress still reports its own.
    if (slot.state != SlotState::Empty) {
        Trace("load of " + adUnitId + " ignored: an ad is already loading, ready or on screen");
        return;
    }
    slot.state = SlotState::Loading;
    // The queued action carries this load's number and does nothing unless the slot is still
    // loading under the same number.
    uint64_t generation = ++slot.generation;
    After(_settings.format(format).loadSeconds, [this, &ev, format, adUnitId, generation] {
        Slot& s = _slots[{format, adUnitId}];
        if (s.generation != generation || s.state != SlotState::Loading) return;
        if (Chance(_settings.format(format).fillRate)) {
            // The state changes before the event, so a listener may call Show from inside
            // onLoaded.
            s.state = SlotState::Ready;
            s.ad = DrawAd(format, adUnitId, "");
            Trace("loaded " + s.ad.creativeIdentifier + " for " + adUnitId);
            ev.onLoaded.Invoke(adUnitId, s.ad);
        } else {
            // Emptied before the event, so a retry from inside onLoadFailed is accepted and not
            // ignored as a load in progress.
            s.state = SlotState::Empty;
            Trace("no fill for " + adUnitId);
            ev.onLoadFailed.Invoke(adUnitId, {AdError::kNoFill, "No Fill"});
        }
    });
}

bool LocalAdNetwork::IsReady(AdFormat format, const std::string& adUnitId) const {
    // The string_view key works through the transparent SlotOrder and avoids copying the name.
    // find, unlike operator[], does not create a slot, which a const method could not do.
    auto it = _slots.find(std::pair<AdFormat, std::string_view>(format, adUnitId));
    return it != _slots.end() && it->second.state == SlotState::Ready;
}

void LocalAdNetwork::FailDisplay(AdFormat format, const std::string& adUnitId, AdError error, AdInfo ad) {
    After(0, [&ev = events(format), adUnitId, error, ad] { ev.onDisplayFailed.Invoke(adUnitId, error, ad); });
}

void LocalAdNetwork::Show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    if (format == AdFormat::Banner) {
        Log::Warning("[LocalAdNetwork] banners are shown with ShowBanner");
        return;
    }
    // Without a ready ad there is no network or revenue to report, so the failure event carries
    // just the unit and the format.
    AdInfo blank;
    blank.adUnitIdentifier = adUnitId;
    blank.adFormat = AdFormatLabel(format);
    auto it = _slots.find({format, adUnitId});
    if (it == _slots.end() || it->second.state != SlotState::Ready)
        return FailDisplay(format, adUnitId, {AdError::kAdNotReady, "No ad is ready to show"}, blank);
    // The slot is left as it is, so the loaded ad stays ready and can be shown once the screen is
    // free.
    if (_onScreen.active)
        return FailDisplay(format, adUnitId, {AdError::kDisplayFailed, "Another ad is on screen"}, it->second.ad);
    Slot& slot = it->second;
    slot.state = SlotState::Showing;
    slot.ad.placement = placement;
    _onScreen = {};
    // This claims the screen at once, before anything is displayed, so a second Show in the same
    // frame fails. Only Present makes the ad visible.
    _onScreen.active = true;
    _onScreen.id = ++_nextShowId;
    _onScreen.format = format;
    _onScreen.ad = slot.ad;
    After(0, [this, id = _onScreen.id] { Present(id); });
}

void LocalAdNetwork::Present(uint64_t id) {
    // The id ties the queued action to one accepted Show, so it cannot act on a later ad.
    if (!_onScreen.active || _onScreen.id != id) return;
    AdFormat format = _onScreen.format;
    // A copy, because a listener called below may change the shared on-screen record.
    AdInfo ad = _onScreen.ad;
    AdEvents& ev = events(format);
    if (Chance(_settings.format(format).displayFailureRate)) {
        // A failed display uses up the loaded ad. Screen and slot are freed before the event, so
        // the listener can load or show again at once.
        _onScreen = {};
        _slots[{format, ad.adUnitIdentifier}].state = SlotState::Empty;
        ev.onDisplayFailed.Invoke(ad.adUnitIdentifier, {AdError::kDisplayFailed, "The ad could not be displayed"}, ad);
        return;
    }
    _onScreen.visible = true;
    _onScreen.shownAt = Now();
    if (format == AdFormat::Rewarded)
        After(_settings.rewarded.rewardAfterSeconds, [this, id] {
            // Closing the ad early forfeits the reward: with a reward at 15 s and a close at 8 s,
            // the record has been reset or belongs to another id when the timer fires.
            if (!_onScreen.visible || _onScreen.id != id || _onScreen.rewardEarned) return;
            _onScreen.rewardEarned = true;
            AdInfo shown = _onScreen.ad;
            events(AdFormat::Rewarded).onRewardReceived.Invoke(shown.adUnitIdentifier, _settings.reward, shown);
        });
    ev.onDisplayed.Invoke(ad.adUnitIdentifier, ad);
    ev.onRevenuePaid.Invoke(ad.adUnitIdentifier, ad);
}

bool LocalAdNetwork::CloseButtonVisible() const {
    // With closeAfterSeconds at 5 and the ad shown at 100, the button appears at 105. This runs on
    // unscaled time, so pausing the game does not hold it back.
    return _onScreen.visible && Now() - _onScreen.shownAt >= _settings.format(_onScreen.format).closeAfterSeconds;
}

void LocalAdNetwork::TapClose() {
    if (!CloseButtonVisible() || _onScreen.closing) return;
    // Repeated taps before the next poll queue a single Hide. The ad remains visible until that
    // runs.
    _onScreen.closing = true;
    After(0, [this, id = _onScreen.id] { Hide(id); });
}

void LocalAdNetwork::Hide(uint64_t id) {
    if (!_onScreen.active || _onScreen.id != id) return;
    AdFormat format = _onScreen.format;
    AdInfo ad = _onScreen.ad;
    // Cleared before the listeners run, so onHidden may show another ad. Its Present is then
    // queued ahead of the banner payments below, and once that ad is visible the banners stay
    // unpaid.
    _onScreen = {};
    _slots[{format, ad.adUnitIdentifier}].state = SlotState::Empty;
    events(format).onHidden.Invoke(ad.adUnitIdentifier, ad);
    // Banner impressions that fell due under the ad count now that the banner is seen.
    for (const auto& entry : _banners) After(0, [this, adUnitId = entry.first] { PayBannerImpression(adUnitId); });
}

void LocalAdNetwork::ClickAd() {
    if (!_onScreen.visible) return;
    // The ad is copied at the tap, so the click is reported correctly even if the ad is hidden
    // before the next poll.
    After(0, [&ev = events(_onScreen.format), ad = _onScreen.ad] { ev.onClicked.Invoke(ad.adUnitIdentifier, ad); });
}

// ---- banner --------------------------------------------------------------------

void LocalAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    // A second call keeps the existing banner and its position; the new position is not applied.
    if (_banners.count(adUnitId)) {
        Trace("banner " + adUnitId + " already exists");
        return;
    }
    // The banner starts hidden but loads right away, so its impression is not paid until
    // ShowBanner.
    _banners[adUnitId].position = position;
    LoadBanner(adUnitId);
}

void LocalAdNetwork::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) return;
    it->second.placement = placement;
    // The loaded ad is updated as well, so an impression or click still to come reports the new
    // placement.
    it->second.ad.placement = placement;
}

void LocalAdNetwork::LoadBanner(const std::string& adUnitId) {
    Banner& banner = _banners[adUnitId];
    // One load at a time per banner. Starting one also settles any refresh that was waiting.
    if (banner.loading) return;
    banner.loading = true;
    banner.reloadWhenShown = false;
    // Before initialization the delay is zero, and BannerLoaded reports the failure if the SDK is
    // still not ready by then.
    After(_initialized ? _settings.banner.loadSeconds : 0, [this, adUnitId] { BannerLoaded(adUnitId); });
}

void LocalAdNetwork::BannerLoaded(const std::string& adUnitId) {
    Banner& banner = _banners[adUnitId];
    banner.loading = false;
    AdEvents& ev = events(AdFormat::Banner);
    // A new ad (or a retry) follows after the refresh interval, while the banner is shown.
    After(_settings.banner.refreshSeconds, [this, adUnitId] {
        // The timer is set whatever the outcome, so a failed load is retried too. With a refresh
        // of 30 s, a load ending at 100 is followed by another at 130; if the banner is hidden
        // then, the chain pauses until ShowBanner starts it again.
        Banner& b = _banners[adUnitId];
        if (b.visible && b.autoRefresh)
            LoadBanner(adUnitId);
        else
            b.reloadWhenShown = true;
    });
    // A failure leaves an earlier ad untouched, so a banner that already had one keeps displaying
    // it.
    if (!_initialized || !Chance(_settings.banner.fillRate)) {
        AdError error = _initialized ? AdError{AdError::kNoFill, "No Fill"}
                                     : AdError{AdError::kNotInitialized, "SDK not initialized"};
        ev.onLoadFailed.Invoke(adUnitId, error);
        return;
    }
    banner.loaded = true;
    // Each new ad can earn one impression of its own.
    banner.impressionPaid = false;
    banner.ad = DrawAd(AdFormat::Banner, adUnitId, banner.placement);
    AdInfo ad = banner.ad;
    ev.onLoaded.Invoke(adUnitId, ad);
    PayBannerImpression(adUnitId);
}

void LocalAdNetwork::PayBannerImpression(const std::string& adUnitId) {
    Banner& banner = _banners[adUnitId];
    // Under a full-screen ad nobody sees the banner.
    if (!banner.visible || !banner.loaded || banner.impressionPaid || _onScreen.visible) return;
    // Set before the event, so this method can be called after a load, a show and a closed
    // full-screen ad and still pay once per ad.
    banner.impressionPaid = true;
    AdInfo ad = banner.ad;
    events(AdFormat::Banner).onRevenuePaid.Invoke(adUnitId, ad);
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) {
        Log::Warning("[LocalAdNetwork] no banner was created for " + adUnitId);
        return;
    }
    it->second.visible = true;
    // This starts a reload if a refresh fell due while hidden. Meanwhile the old ad, if any, is
    // displayed and its unpaid impression is counted on the next poll.
    if (it->second.reloadWhenShown && it->second.autoRefresh) LoadBanner(adUnitId);
    After(0, [this, adUnitId] { PayBannerImpression(adUnitId); });
}

void LocalAdNetwork::StopBannerAutoRefresh(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    // The running timer is not cancelled; when it fires it finds the flag off and only notes that
    // a reload is due. A load in progress still completes.
    if (it != _banners.end()) it->second.autoRefresh = false;
}

void LocalAdNetwork::StartBannerAutoRefresh(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end() || it->second.autoRefresh) return;
    it->second.autoRefresh = true;
    // A refresh that fell due meanwhile comes now.
    if (it->second.reloadWhenShown && it->second.visible) LoadBanner(adUnitId);
}

void LocalAdNetwork::HideBanner(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    // The ad stays loaded, so showing the banner again displays it at once.
    if (it != _banners.end()) it->second.visible = false;
}

const LocalAdNetwork::Banner* LocalAdNetwork::VisibleBanner(std::string* adUnitId) const {
    // Banners are ordered by ad unit name, and the first one shown and loaded wins. Drawing and
    // clicking both use this choice, so they agree on the banner.
    for (const auto& [id, banner] : _banners)
        if (banner.visible && banner.loaded) {
            if (adUnitId) *adUnitId = id;
            return &banner;
        }
    return nullptr;
}

void LocalAdNetwork::ClickBanner() {
    std::string adUnitId;
    if (const Banner* banner = VisibleBanner(&adUnitId))
        After(0, [&ev = events(AdFormat::Banner), adUnitId, ad = banner->ad] { ev.onClicked.Invoke(adUnitId, ad); });
}

// ---- the player's side -----------------------------------------------------------

AdOverlay LocalAdNetwork::overlay() const {
    AdOverlay view;
    if (_onScreen.visible) {
        const LocalAdFormatSettings& f = _settings.format(_onScreen.format);
        double shown = Now() - _onScreen.shownAt;
        view.fullScreen = true;
        view.format = _onScreen.format;
        view.title = f.title;
        view.networkName = _onScreen.ad.networkName;
        // With a close time of 5 s and 3.2 s shown, 1.8 s remain; the value stops at 0.
        view.closeCountdown = float(std::max(0.0, f.closeAfterSeconds - shown));
        view.closeButtonVisible = CloseButtonVisible();
        if (_onScreen.format == AdFormat::Rewarded) {
            view.rewardEarned = _onScreen.rewardEarned;
            // The text rounds up, so 4.2 s left reads as 5. The reward itself is granted in Poll,
            // not by this countdown.
            view.rewardCountdown = _onScreen.rewardEarned ? 0.0f : float(std::max(0.0, f.rewardAfterSeconds - shown));
            view.rewardText = view.rewardEarned ? Text("AD_REWARD_EARNED", "Reward earned!")
                                                : Fill(Text("AD_REWARD_IN", "Reward in {0} s"),
                                                       std::to_string(int(std::ceil(view.rewardCountdown))));
        }
    }
    if (const Banner* banner = VisibleBanner()) {
        view.banner = true;
        view.bannerText = _settings.banner.title + " - " + banner->ad.networkName;
        // At the top, a height of 0.1 gives y = 0.9, so the rectangle ends exactly at 1.
        if (banner->position == BannerPosition::TopCenter) view.bannerRect.y = 1 - view.bannerRect.height;
    }
    view.consentForm = _consentForm;
    if (_consentForm) {
        view.consentTitle = Text("AD_CONSENT_TITLE", "Your privacy");
        view.consentText = Text("AD_CONSENT_TEXT",
                                "We and our partners use data to show you ads that fit. You "
                                "can change your choice later in the settings.");
        view.acceptText = Text("AD_CONSENT_ACCEPT", "Accept");
        view.declineText = Text("AD_CONSENT_DECLINE", "Decline");
    }
    view.mediationDebugger = _debugger;
    return view;
}

bool LocalAdNetwork::Tap(glm::vec2 point) {
    // Hit tests use the same description the player draws. The layers are checked from the front:
    // consent form, debugger, full-screen ad, then banner.
    AdOverlay view = overlay();
    if (view.consentForm) {  // modal: only its answers do anything
        if (view.acceptButton.Contains(point))
            AnswerConsentForm(true);
        else if (view.declineButton.Contains(point))
            AnswerConsentForm(false);
        return true;
    }
    if (view.mediationDebugger) return true;  // modal: the player closes it
    if (view.fullScreen) {
        // Anywhere else on the ad counts as a click, including the button's place before the
        // button has appeared.
        if (view.closeButtonVisible && view.closeButton.Contains(point))
            TapClose();
        else
            ClickAd();
        return true;
    }
    // A banner takes only the taps inside its rectangle; the rest go on to the game.
    if (view.banner && view.bannerRect.Contains(point)) {
        ClickBanner();
        return true;
    }
    return false;
}

}  // namespace wisp
