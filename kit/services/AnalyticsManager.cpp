/*
 * Collects what happens in a session into _appData and turns it into a posted document. Hub events
 * and direct calls reach the session through GetSession, which opens one on demand, while Update
 * adds up frame times separately. SessionEnd completes the figures, puts the JSON into the outbox,
 * sends and drops the session. Posting always goes by way of the outbox: SendOutbox posts its
 * entries, and OnPosted removes an entry only after success. Pause and quit end a session, Start
 * and resume begin one.
 */
#include "kit/services/AnalyticsManager.h"
#include "engine/content/Reflection.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "kit/ads/AdsManager.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"
#include "kit/services/AttributionManager.h"
#include "kit/services/MmpManager.h"
#include "kit/services/PushNotificationManager.h"
#include "kit/services/RequestManager.h"
#include "kit/services/SessionOutbox.h"

#include <cmath>
#include <cstdio>
#include <random>

using namespace wisp;

namespace {

int Round(float value) { return int(std::nearbyint(value)); }  // halves to even

// The zero test avoids a division by zero before anything was counted. 300 frames in 5.1 seconds
// are 58.8, so the rate is 59.
float Rate(int frames, float seconds) {
    if (frames == 0 || seconds == 0) return 0;
    return std::nearbyint(float(frames) / seconds);
}

}  // namespace

double AnalyticsManager::GameClock() { return Time::timeAsDouble(); }

// The fraction of a millisecond is cut off: 1.2345 seconds give 1234.
int AnalyticsManager::GetPlaytime(double since) { return int((GameClock() - since) * 1000.0); }

// Divides the summed frames by the summed time instead of averaging the two rates. 600 frames in
// 10 s and 60 in 2 s give 660 / 12 = 55, where the mean of 60 and 30 would be 45.
float AnalyticsManager::GetFps() const { return Rate(_fpsAdsNb + _fpsNoAdsNb, _fpsAdsTime + _fpsNoAdsTime); }
float AnalyticsManager::GetFpsNoAds() const { return Rate(_fpsNoAdsNb, _fpsNoAdsTime); }
float AnalyticsManager::GetFpsAds() const { return Rate(_fpsAdsNb, _fpsAdsTime); }

std::string AnalyticsManager::CreateGUIDV4() {
    // An identifier, not a game draw: independent of the engine's seeded generator, so runs with
    // the same seed still get distinct session keys.
    static std::random_device device;
    unsigned char bytes[16];
    // Each draw supplies 32 bits, spread over four bytes with the lowest first.
    for (int i = 0; i < 16; i += 4) {
        uint32_t word = device();
        for (int b = 0; b < 4; ++b) bytes[i + b] = (unsigned char)(word >> (8 * b));
    }
    // The mask keeps the low four bits and the fixed ones go on top: 0xAB becomes 0x4B. The next
    // line does the same with the top two bits, so that digit is always 8, 9, a or b.
    bytes[6] = (unsigned char)((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = (unsigned char)((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // 32 hex digits, 4 dashes and the terminating zero make 37.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

std::string AnalyticsManager::GetUrlEmpty(const std::string& action) {
    return RequestManager::GetUrlEmpty("analytics/" + action);
}

std::string AnalyticsManager::GetMMP() const { return ksManager()->ksConfig->MmpAttribution ? "TENJIN" : ""; }

// Reports can arrive before SessionStart, so every access goes through here and the first one
// starts the session's clock and gives it its key.
SessionData& AnalyticsManager::GetSession() {
    if (!_appData.session) {
        SessionData& s = _appData.session.emplace();
        _sessionPlaytime = GameClock();
        s.key = CreateGUIDV4();
        s.bundleID = Application::Get().identifier();
        s.mmp = GetMMP();
        s.mediation = "APPLOVIN";
        s.installerName = Application::Get().installerName();
        s.subplatform = "Google";
    }
    // Looked up again on each call, not only at creation, so a session opened before the
    // attribution manager was present still gets its record. The pointer is shared, so later
    // changes to the record show up too.
    MmpManager* mmp = ksManager()->mmpManager.Get();
    AttributionManager* attribution = mmp ? mmp->attributionManager.Get() : nullptr;
    _appData.session->tenjin = attribution ? attribution->attributionData : nullptr;
    return *_appData.session;
}

void AnalyticsManager::SessionStart() {
    // An ad notification in the background may have opened the session already; the waiting
    // documents go out at every start all the same.
    if (!_appData.session) {
        GetSession();
        DebugSession();
    }
    SendOutbox();
}

void AnalyticsManager::SessionEnd() {
    // A quit that follows a pause finds the session already closed, and no second document is
    // made.
    if (!_appData.session) return;
    KSManager* hub = ksManager();
    // Read again here, so the document carries the identifier as it stands now and not as it was
    // at Start.
    _appData.device_advertising_id = hub->dataManager->GetAdvertisingId();
    SessionData& s = GetSession();
    s.is_first = hub->IsFirstTimeAppLaunched();
    s.is_consent_flow_shown = false;
    s.consent_flow_status = 0;
    // Playtimes are in milliseconds, while the load and ad times below are rounded to whole
    // seconds.
    s.playtime = GetPlaytime(_sessionPlaytime);
    s.time_load = Round(_timeLoad);
    s.time_ads = Round(_fpsAdsTime);
    s.time_no_ads = Round(_fpsNoAdsTime);
    s.fps = int(GetFps());
    s.fps_ads = int(GetFpsAds());
    s.fps_no_ads = int(GetFpsNoAds());
    if (AdsManager* ads = hub->adsManager.Get()) s.app_tracking_status = ads->GetAppTrackingStatus();
    if (PushNotificationManager* push = hub->pushNotificationManager.Get()) s.push_notif_status = push->GetStatus();
    // A last game still without a playtime is one in progress; it gets the time up to now and
    // keeps the status "START".
    if (!s.games.empty() && s.games.back().playtime == 0) s.games.back().playtime = GetPlaytime(_gamePlaytime);

    // The document is stored before it is sent: SendOutbox posts only what the outbox holds, and a
    // failed post then loses nothing.
    SessionOutbox::Add(s.key, GetAppJson());
    SendOutbox();
    // Must come before the reset, since logging calls GetSession, which would open a new session.
    DebugSession();
    _appData.session.reset();
    // The index points into the games of the session just dropped, so it has to go with it.
    _gameD.reset();
}

void AnalyticsManager::SendOutbox() {
    if (!RequestManager::HasApiBase()) return;
    RequestManager* requests = ksManager()->requestManager.Get();
    if (!requests) return;
    for (const SessionOutbox::Entry& entry : SessionOutbox::Entries()) {
        // insert reports false when this key is already being posted, which keeps a document from
        // going out twice when SendOutbox runs again before the answer.
        if (!_sending.insert(entry.key).second) continue;
        sessionPosting.Invoke();
        // Watched where it ends rather than in a later frame: an answer that comes during the
        // quit grace still takes the document out, so the next launch does not send it again.
        requests->SendPost(GetUrlEmpty("session"), entry.document)
            ->OnDone([self = Ref<AnalyticsManager>(this), key = entry.key](const HttpRequest& request) {
                if (self) self->OnPosted(key, request);
            });
    }
}

void AnalyticsManager::OnPosted(const std::string& key, const HttpRequest& request) {
    // Erased whatever the result, otherwise a failed document would count as on its way and be
    // skipped for the rest of the run.
    _sending.erase(key);
    if (request.result() != HttpResult::Success) {
        ksManager()->requestManager->DebugLogFailure(request);
        return;  // stays in the outbox for the next session start
    }
    SessionOutbox::Remove(key);
    // One accepted post shows the server can be reached, so documents that failed earlier get
    // another try. The failure branch does not do this, as it would repeat at once for as long as
    // the server refuses.
    SendOutbox();
}

std::string AnalyticsManager::GetAppJson() const { return ToJson(_appData).dump(); }

std::string AnalyticsManager::GetSessionJson() { return ToJson(GetSession()).dump(); }

void AnalyticsManager::DebugSession() {
    if (SHOW_DEBUG) Log::Info("DebugSession " + GetSessionJson());
}

void AnalyticsManager::OnGameStarted(int level) {
    SessionData& s = GetSession();
    // A game that was started but never finished is closed with its time so far. This must happen
    // before _gamePlaytime is set for the new game.
    if (_gameD) s.games[*_gameD].playtime = GetPlaytime(_gamePlaytime);
    GameData game;
    game.level = level;
    s.games.push_back(game);
    _gameD = s.games.size() - 1;
    _gamePlaytime = GameClock();
    ++s.nb_start;
    DebugSession();
}

// Moves the game from nb_start to nb_win or nb_lose, so nb_start counts the session's games
// without a result: three started, one won and one lost leave 1, 1 and 1.
void AnalyticsManager::OnGameFinished(bool win, const std::string& data) {
    // A finish without a game in progress, such as a second report for the same game, is ignored,
    // which also keeps nb_start from going below zero.
    if (!_gameD) return;
    SessionData& s = GetSession();
    GameData& game = s.games[*_gameD];
    game.data = data;
    game.playtime = GetPlaytime(_gamePlaytime);
    --s.nb_start;
    if (win) {
        game.status = "WIN";
        ++s.nb_win;
    } else {
        game.status = "LOSE";
        ++s.nb_lose;
    }
    _gameD.reset();
    DebugSession();
}

// Amounts add up under one entry per key: 1 and then 2 leave 3. The linear search keeps the vector
// in order of first occurrence.
void AnalyticsManager::AddEvent(const std::string& key, int amount) {
    auto& events = GetSession().events;
    auto it = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e.first == key; });
    if (it == events.end())
        events.emplace_back(key, amount);
    else
        it->second += amount;
    DebugSession();
}

void AnalyticsManager::OnAdShown(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return InterstitialShow();
        case AdFormat::Rewarded:
            return RewardedShow();
        case AdFormat::Banner:
            return BannerShow();
    }
}

void AnalyticsManager::OnAdClicked(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return InterstitialClick();
        case AdFormat::Rewarded:
            return RewardedClick();
        case AdFormat::Banner:
            return BannerClick();
    }
}

void AnalyticsManager::OnAdRevenuePaid(AdFormat format, const AdData& ad) {
    switch (format) {
        case AdFormat::Interstitial:
            return AddInterstitialAdData(ad);
        case AdFormat::Rewarded:
            return AddRewardedAdData(ad);
        case AdFormat::Banner:
            return AddBannerAdData(ad);
    }
}

void AnalyticsManager::AddCustomEvent(int key, int amount) {
    // Keys outside the range are logged and dropped, not clamped, so they cannot distort the count
    // of a valid key.
    if (key < 0 || key > 63) {
        Log::Error(
            "[Analytics Manager] The custom event ID  you are trying to send is out of bounds. Please have it between "
            "0 "
            "and 63 included");
        return;
    }
    AddEvent("custom_event_" + std::to_string(key), amount);
}

// Subscribes here instead of in Start, so reports that come before Start are recorded as well.
void AnalyticsManager::Awake() {
    KSManager* hub = ksManager();
    hub->analyticsManager = this;
    hub->gameStarted.Add(this, &AnalyticsManager::OnGameStarted);
    hub->gameFinished.Add(this, &AnalyticsManager::OnGameFinished);
    hub->adShown.Add(this, &AnalyticsManager::OnAdShown);
    hub->adClicked.Add(this, &AnalyticsManager::OnAdClicked);
    hub->adRevenuePaid.Add(this, &AnalyticsManager::OnAdRevenuePaid);
}

void AnalyticsManager::Start() {
    KSManager* hub = ksManager();
    if (!hub->requestManager) {
        Log::Error("[Vantor] AnalyticsManager : no RequestManager in the kit; sessions are not recorded");
        // Leaves _onStart false, so later pauses and resumes are ignored.
        return;
    }
    RequestManager& requests = *hub->requestManager;
    const Device& device = Device::Get();
    _appData.device_key = requests.GetDeviceKey();
    _appData.device_platform = RequestManager::GetDevicePlatform();
    _appData.device_advertising_id = requests.GetAdvertisingId();
    _appData.device_model = device.model();
    _appData.device_os_version = device.operatingSystem();
    _appData.device_memory_size = device.memoryMB();
    _appData.device_processor_count = device.processorCount();
    _appData.device_processor_frequency = device.processorFrequencyMHz();
    _appData.device_processor_type = device.processorType();
    _appData.game_key = requests.GetGameKey();
    _appData.game_version = RequestManager::GetGameVersion();
    _appData.game_ab_testing = requests.GetGameAbTesting();
    _appData.sdk_version = KSConfig::VERSION;
    // Comes after the identity fields, because starting a session also sends waiting documents and
    // the session ends with whatever _appData holds.
    SessionStart();
    _onStart = true;
}

void AnalyticsManager::Update() {
    float frame = Time::unscaledDeltaTime();
    // The first TIME_LOAD_NB frames count as load time only and stay out of the frame rates, which
    // their long durations would pull down.
    if (_timeNb < TIME_LOAD_NB) {
        _timeLoad += frame;
        ++_timeNb;
        return;
    }
    if (_skipResumeFrame) {
        _skipResumeFrame = false;
        return;
    }
    // Frames under a full-screen ad are counted apart. With no ads manager every frame goes to the
    // other pair.
    if (AdsManager* ads = ksManager()->adsManager.Get(); ads && ads->IsInterstitialOrRewardedVisible()) {
        _fpsAdsTime += frame;
        ++_fpsAdsNb;
    } else {
        _fpsNoAdsTime += frame;
        ++_fpsNoAdsNb;
    }
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    // A pause or resume before Start has finished must not open or close a session, as the
    // identity fields are not filled yet.
    if (!_onStart) return;
    if (paused) {
        SessionEnd();
    } else {
        SessionStart();
        _skipResumeFrame = true;
    }
}

void AnalyticsManager::OnApplicationQuit() {
    BaseManager::OnApplicationQuit();
    SessionEnd();
}

WISP_FIELDS(AnalyticsManager)
