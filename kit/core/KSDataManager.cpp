/*
 * Keeps the player's settings, counters and consent in the persistent store, and reports
 * milestones as they are reached. Getters read the store on each call and supply a default when
 * the key is absent, so no copy is held here that could go stale. The counters for watched ads and
 * the level results pass their number to CheckMmpEvent, which uses a stored flag per event name to
 * send each milestone once. Awake must run with a live hub, since it registers this object there,
 * and the milestone code reaches the hub the same way.
 */
#include "kit/core/KSDataManager.h"
#include "engine/content/Reflection.h"

#include "engine/log/Log.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "kit/core/ADataManager.h"
#include "kit/core/KSManager.h"

#include <chrono>

using ks::ADataManager;

int KSDataManager::GetTimestamp() {
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    // Whole seconds since the Unix epoch, with the remainder dropped: 1999 ms gives 1.
    return int(ms.count() / 1000);
}

// Seconds since the time Awake stored on the first run. If nothing is stored yet, the subtraction
// is from 0 and the result is the full current timestamp.
int KSDataManager::GetDiffTimestamp() const { return GetTimestamp() - ADataManager::GetInt(TIMESTAMP, 0); }

void KSDataManager::SetPlayerLaunchCount(int count) { ADataManager::SetInt(PLAYER_LAUNCH_COUNT, count); }
int KSDataManager::GetPlayerLaunchCount() const { return ADataManager::GetInt(PLAYER_LAUNCH_COUNT, 0); }
void KSDataManager::IncrementPlayerLaunchCount() { SetPlayerLaunchCount(GetPlayerLaunchCount() + 1); }
void KSDataManager::SetPlayerGameCount(int count) { ADataManager::SetInt(PLAYER_GAME_COUNT, count); }
int KSDataManager::GetPlayerGameCount() const { return ADataManager::GetInt(PLAYER_GAME_COUNT, 0); }
void KSDataManager::IncrementPlayerGameCount() { SetPlayerGameCount(GetPlayerGameCount() + 1); }

std::string KSDataManager::GetAdvertisingId() const { return ADataManager::GetString(ADVERTISING_ID, ""); }
void KSDataManager::SetAdvertisingId(const std::string& id) { ADataManager::SetString(ADVERTISING_ID, id); }

bool KSDataManager::GetVibration() const { return ADataManager::GetBool(VIBRATION, DEFAULT_VIBRATION); }
void KSDataManager::SetVibration(bool enabled) { ADataManager::SetBool(VIBRATION, enabled); }

bool KSDataManager::GetSoundEffect() const {
    // A volume of exactly 0 reads as off even when the stored switch is on. The music getter below
    // looks at its switch alone.
    return ADataManager::GetBool(SOUNDEFFECT, DEFAULT_SOUNDEFFECT) && GetSoundEffectVolume() != 0;
}
void KSDataManager::SetSoundEffect(bool enabled) { ADataManager::SetBool(SOUNDEFFECT, enabled); }
void KSDataManager::ToggleSoundEffect() { SetSoundEffect(!GetSoundEffect()); }
float KSDataManager::GetSoundEffectVolume() const { return ADataManager::GetFloat(SOUNDEFFECT_VOLUME, 1); }
void KSDataManager::SetSoundEffectVolume(float volume) { ADataManager::SetFloat(SOUNDEFFECT_VOLUME, volume); }

bool KSDataManager::GetSoundMusic() const { return ADataManager::GetBool(SOUNDMUSIC, DEFAULT_SOUNDMUSIC); }
void KSDataManager::SetSoundMusic(bool enabled) { ADataManager::SetBool(SOUNDMUSIC, enabled); }
void KSDataManager::ToggleSoundMusic() { SetSoundMusic(!GetSoundMusic()); }
float KSDataManager::GetSoundMusicVolume() const { return ADataManager::GetFloat(SOUNDMUSIC_VOLUME, 1); }
void KSDataManager::SetSoundMusicVolume(float volume) { ADataManager::SetFloat(SOUNDMUSIC_VOLUME, volume); }

void KSDataManager::SetPlayerSample(const std::string& sample) { ADataManager::SetString(AB_PLAYER_SAMPLE, sample); }
std::string KSDataManager::GetPlayerSample() const { return ADataManager::GetString(AB_PLAYER_SAMPLE, ""); }
bool KSDataManager::HasPlayerSample() const { return ADataManager::HasKey(AB_PLAYER_SAMPLE); }
void KSDataManager::DeletePlayerSample() { ADataManager::DeleteKey(AB_PLAYER_SAMPLE); }

std::map<std::string, double> KSDataManager::GetRedRockRevenue() const {
    std::string text = ADataManager::GetString(REDROCK_REVENUE, "{}");
    // The last argument turns exceptions off: broken text gives a discarded value, which is not an
    // object and so fails the next test.
    nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
    bool valid = table.is_object();
    // One wrong entry rejects the table as a whole: {"a":1.5,"b":"x"} stops at b and returns an
    // empty map. Without this test the conversion at the end would throw on b.
    for (auto it = table.begin(); valid && it != table.end(); ++it) valid = it->is_number();
    if (!valid) {
        // A damaged table must not stop revenue reporting: start again from an empty one.
        wisp::Log::Error("[Vantor] Stored ad revenue is not a JSON object of amounts, starting from an empty table");
        return {};
    }
    return table.get<std::map<std::string, double>>();
}
void KSDataManager::SetRedRockRevenue(const std::map<std::string, double>& revenue) {
    ADataManager::SetObject(REDROCK_REVENUE, revenue);
}

void KSDataManager::SetLanguage(const std::string& language) { ADataManager::SetString(LANGUAGE, language); }
std::string KSDataManager::GetLanguage() const { return ADataManager::GetString(LANGUAGE, "EN"); }
bool KSDataManager::HasLanguage() const { return ADataManager::HasKey(LANGUAGE); }

int KSDataManager::GetInterstitialsNb() const { return ADataManager::GetInt(INTERSTITIALS_NB, 0); }
void KSDataManager::IncrementInterstitialsNb() {
    int n = GetInterstitialsNb() + 1;
    // The new count is stored before the milestone test, so the count is kept whatever happens
    // while sending. Going from 9 to 10 tests 10, and if that is a milestone the event is
    // "10_interstitials_watched".
    ADataManager::SetInt(INTERSTITIALS_NB, n);
    CheckMmpEvent(n, _interstitialsWatchedMilestones, "_interstitials_watched");
}

int KSDataManager::GetRewardedsNb() const { return ADataManager::GetInt(REWARDEDS_NB, 0); }
void KSDataManager::IncrementRewardedsNb() {
    int n = GetRewardedsNb() + 1;
    ADataManager::SetInt(REWARDEDS_NB, n);
    CheckMmpEvent(n, _rewardedsWatchedMilestones, "_rewardeds_watched");
}

void KSDataManager::IncrementLevelPlayed(int level, bool win) {
    // The level number itself is compared, not a count of games, so replaying a level tests the
    // same milestone again and the stored flag prevents a second send. A loss sends only the
    // general event below.
    if (win) CheckMmpEvent(level, _levelsReachedMilestones, "_level_reached");
    wisp::AnalyticsSdk::Get().LogEvent("ks_level_finished");
}

bool KSDataManager::IsMmpEventSent(const std::string& name) const {
    return ADataManager::GetBool(MMP_EVENT + name, false);
}
void KSDataManager::SetMmpEventSent(const std::string& name, bool sent) {
    ADataManager::SetBool(MMP_EVENT + name, sent);
}

bool KSDataManager::GetDebugWindowOpened() const { return ADataManager::GetBool(DEBUG_OPENED, false); }
void KSDataManager::SetDebugWindowOpened(bool opened) { ADataManager::SetBool(DEBUG_OPENED, opened); }

std::optional<bool> KSDataManager::GetAdsConsent() const {
    // Three answers are possible: no value when the player has not been asked or answered,
    // otherwise the stored yes or no. A plain default of false would make a missing answer look
    // like a refusal.
    if (!ADataManager::HasKey(ADS_CONSENT)) return std::nullopt;
    return ADataManager::GetBool(ADS_CONSENT, false);
}
void KSDataManager::SetAdsConsent(bool consent) { ADataManager::SetBool(ADS_CONSENT, consent); }

void KSDataManager::Awake() {
    ksManager()->dataManager = this;
    // Written only when absent, so later launches keep the first timestamp and GetDiffTimestamp
    // goes on measuring from it.
    if (!ADataManager::HasKey(TIMESTAMP)) ADataManager::SetInt(TIMESTAMP, GetTimestamp());
}

// The match is exact, so a value that jumps past a milestone does not trigger it: with milestones
// 5 and 10, going from 4 to 6 sends nothing.
void KSDataManager::CheckMmpEvent(int value, const std::vector<int>& milestones, const std::string& suffix) {
    // The tables hold distinct values, so at most one entry matches.
    for (int milestone : milestones) {
        if (milestone != value) continue;
        std::string name = std::to_string(value) + suffix;
        if (IsMmpEventSent(name)) return;
        ksManager()->SendMmpEvent(name);
        // Set after the send, so an exception thrown while sending leaves the milestone unmarked.
        // The analytics event sits behind the same flag and is also logged once per name.
        SetMmpEventSent(name, true);
        wisp::AnalyticsSdk::Get().LogEvent("ks_" + name);
        return;
    }
}

WISP_FIELDS(KSDataManager)
