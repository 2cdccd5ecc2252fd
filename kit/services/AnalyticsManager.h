#pragma once
// Records one app session (from coming to the foreground to going to the background or
// quitting): the games played, counted events, paid ad impressions, frame rates and load time,
// with the device and game identity, and posts it as one JSON document to the games API when
// the session ends. A document the server has not accepted waits in the SessionOutbox and is
// sent again at the next session start and after every accepted one; while no API base is set,
// every document waits there.
#include "engine/content/Reflection.h"
#include "engine/core/Event.h"
#include "engine/sdk/AdTypes.h"
#include "kit/core/BaseManager.h"
#include "kit/services/AnalyticsData.h"

#include <optional>
#include <set>
#include <string>

namespace wisp {
class HttpRequest;
}

class AnalyticsManager : public BaseManager {
public:
    WISP_TYPE(AnalyticsManager, BaseManager)

    using AdData = ::AdData;

    // Logs "DebugSession " and the session JSON whenever the session changes.
    static inline bool SHOW_DEBUG = false;
    // Frames counted as load time.
    static constexpr int TIME_LOAD_NB = 10;

    // Game reports, through the hub.
    void OnGameStarted(int level);
    void OnGameFinished(bool win, const std::string& data);

    void AddEvent(const std::string& key, int amount);
    // "custom_event_<key>" for keys 0 to 63.
    void AddCustomEvent(int key, int amount);
    void InterstitialShow() { AddEvent("interstitial_show", 1); }
    void InterstitialClick() { AddEvent("interstitial_click", 1); }
    void RewardedShow() { AddEvent("rewarded_show", 1); }
    void RewardedClick() { AddEvent("rewarded_click", 1); }
    void BannerShow() { AddEvent("banner_show", 1); }
    void BannerClick() { AddEvent("banner_click", 1); }
    void InappAdShow() { AddEvent("inapp_show", 1); }
    void InappAdClick() { AddEvent("inapp_click", 1); }

    void AddInterstitialAdData(const AdData& ad) { GetSession().ads_interstitial.push_back(ad); }
    void AddRewardedAdData(const AdData& ad) { GetSession().ads_rewarded.push_back(ad); }
    void AddBannerAdData(const AdData& ad) { GetSession().ads_banner.push_back(ad); }
    void AddInappAdAdData(const AdData& ad) { GetSession().ads_inapp.push_back(ad); }
    // What the ads manager reports through the hub, by format.
    void OnAdShown(wisp::AdFormat format);
    void OnAdClicked(wisp::AdFormat format);
    void OnAdRevenuePaid(wisp::AdFormat format, const AdData& ad);

    // The open session, created when there is none.
    SessionData& GetSession();
    void SessionStart();
    void SessionEnd();
    std::string GetAppJson() const;
    std::string GetSessionJson();
    static std::string GetUrlEmpty(const std::string& action);
    std::string GetMMP() const;
    // Milliseconds of game time since `since` (a game-clock reading).
    static int GetPlaytime(double since);
    float GetFps() const;
    float GetFpsNoAds() const;
    float GetFpsAds() const;
    static std::string CreateGUIDV4();
    void DebugSession();

    // Sends every waiting document that is not already on its way.
    void SendOutbox();
    // Raised as each session document is handed to the requests (an observer for the game's
    // event trace).
    wisp::Event<> sessionPosting;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static double GameClock();
    void OnPosted(const std::string& key, const wisp::HttpRequest& request);

    bool _onStart = false;
    AppData _appData;
    // The game in progress: an index into the session's games.
    std::optional<size_t> _gameD;
    double _gamePlaytime = 0;
    double _sessionPlaytime = 0;
    float _timeLoad = 0;
    int _timeNb = 0;
    float _fpsNoAdsTime = 0;
    int _fpsNoAdsNb = 0;
    float _fpsAdsTime = 0;
    int _fpsAdsNb = 0;
    // The first frame after a return from the background spans the whole pause: not counted.
    bool _skipResumeFrame = false;
    // Session keys of the outbox documents being posted.
    std::set<std::string> _sending;
};
