#pragma once
// The kit's persisted settings and counters: sound, music and haptics preferences, language,
// A/B sample, advertising id, launch/game/ad counters, first-launch time, the debug-screen flag,
// the answer on the ads consent form and the ad revenue not yet reported. Holds no values itself: everything lives in
// ADataManager. Counter milestones become one-shot attribution events (and "ks_" analytics events), sent at most once
// per install.
#include "engine/core/Component.h"
#include "kit/core/BaseManager.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class KSDataManager : public BaseManager {
public:
    WISP_TYPE(KSDataManager, BaseManager)

    static constexpr bool DEFAULT_VIBRATION = true;
    static constexpr bool DEFAULT_SOUNDEFFECT = true;
    static constexpr bool DEFAULT_SOUNDMUSIC = true;

    static inline const std::string PLAYER_LAUNCH_COUNT = "KS_PLAYER_LAUNCH_COUNT";
    static inline const std::string PLAYER_GAME_COUNT = "KS_PLAYER_GAME_COUNT";
    static inline const std::string ADVERTISING_ID = "ADVERTISING_ID";
    static inline const std::string VIBRATION = "VIBRATION";
    static inline const std::string SOUNDEFFECT = "SOUNDEFFECT";
    static inline const std::string SOUNDEFFECT_VOLUME = "SOUNDEFFECT_VOLUME";
    static inline const std::string SOUNDMUSIC = "SOUNDMUSIC";
    static inline const std::string SOUNDMUSIC_VOLUME = "SOUNDMUSIC_VOLUME";
    static inline const std::string AB_PLAYER_SAMPLE = "KS_PLAYER_SAMPLE";
    static inline const std::string REDROCK_REVENUE = "REDROCK_REVENUE";
    static inline const std::string LANGUAGE = "LANGUAGE";
    static inline const std::string INTERSTITIALS_NB = "INTERSTITIALS_NB";
    static inline const std::string REWARDEDS_NB = "REWARDEDS_NB";
    static inline const std::string TIMESTAMP = "TIMESTAMP";
    static inline const std::string DEBUG_OPENED = "DEBUG_OPENED";
    static inline const std::string MMP_EVENT = "MMP_EVENT_";
    static inline const std::string ADS_CONSENT = "ADS_CONSENT";

    // Unix time in whole seconds.
    static int GetTimestamp();
    // Seconds since the first launch.
    int GetDiffTimestamp() const;

    void SetPlayerLaunchCount(int count);
    int GetPlayerLaunchCount() const;
    void IncrementPlayerLaunchCount();
    void SetPlayerGameCount(int count);
    int GetPlayerGameCount() const;
    void IncrementPlayerGameCount();

    std::string GetAdvertisingId() const;
    void SetAdvertisingId(const std::string& id);

    bool GetVibration() const;
    void SetVibration(bool enabled);

    // The switch and a volume above 0: a zero volume keeps effects off.
    bool GetSoundEffect() const;
    void SetSoundEffect(bool enabled);
    void ToggleSoundEffect();
    float GetSoundEffectVolume() const;
    void SetSoundEffectVolume(float volume);
    // The switch alone; the music volume is not consulted.
    bool GetSoundMusic() const;
    void SetSoundMusic(bool enabled);
    void ToggleSoundMusic();
    float GetSoundMusicVolume() const;
    void SetSoundMusicVolume(float volume);

    void SetPlayerSample(const std::string& sample);
    std::string GetPlayerSample() const;
    bool HasPlayerSample() const;
    void DeletePlayerSample();

    // Ad revenue too small to report yet, by key. A stored table that is not a JSON object of
    // numbers is logged and read as empty, so revenue reporting carries on.
    std::map<std::string, double> GetRedRockRevenue() const;
    void SetRedRockRevenue(const std::map<std::string, double>& revenue);

    void SetLanguage(const std::string& language);
    std::string GetLanguage() const;
    bool HasLanguage() const;

    int GetInterstitialsNb() const;
    void IncrementInterstitialsNb();
    int GetRewardedsNb() const;
    void IncrementRewardedsNb();
    // Level milestones on a win; "ks_level_finished" after every game.
    void IncrementLevelPlayed(int level, bool win);

    bool IsMmpEventSent(const std::string& name) const;
    void SetMmpEventSent(const std::string& name, bool sent);

    bool GetDebugWindowOpened() const;
    void SetDebugWindowOpened(bool opened);

    // The player's answer on the ad network's consent form; none until answered.
    std::optional<bool> GetAdsConsent() const;
    void SetAdsConsent(bool consent);

    void Awake() override;

private:
    void CheckMmpEvent(int value, const std::vector<int>& milestones, const std::string& suffix);

    const std::vector<int> _interstitialsWatchedMilestones{10, 15, 20};
    const std::vector<int> _rewardedsWatchedMilestones{2, 5, 7};
    const std::vector<int> _levelsReachedMilestones{3,  5,   7,   10,  15,  20,  25,  30, 40,
                                                    50, 100, 150, 200, 250, 300, 400, 500};
};
