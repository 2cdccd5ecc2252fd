#pragma once
// The publisher kit's hub: one long-lived entity, instantiated from the "KSManager" template
// before the first scene, with one child component per service manager. It owns the kit
// configuration, counts launches and games, and is where the game reports that a game started
// or finished.
//
// Each manager fills its own slot in its creation step (`ksManager()->soundManager = this;`);
// the hub's creation step runs first, so KSMANAGER is set by then. Managers built elsewhere
// connect to the hub's hand-off events below in that same step.
#include "engine/content/Reflection.h"
#include "engine/core/Event.h"
#include "engine/sdk/AdTypes.h"
#include "kit/core/BaseManager.h"
#include "kit/core/KSConfig.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <type_traits>

class ABTestingManager;
class AdsManager;
class AnalyticsManager;
class SocialManager;
class I18nManager;
class MmpManager;
class PushNotificationManager;
class RequestManager;
class SettingManager;
class SoundManager;
class VibrationManager;
class KSDataManager;
struct AdData;

class KSManager : public BaseManager {
public:
    WISP_TYPE(KSManager, BaseManager)

    // The live hub, or empty (the same handle as KSMANAGER).
    static const wisp::Ref<KSManager>& instance;

    // Assigned in the hub's template.
    std::shared_ptr<KSConfig> ksConfig;

    // Service managers; each is written only by the manager itself.
    wisp::Ref<ABTestingManager> abTestingManager;
    wisp::Ref<AdsManager> adsManager;
    wisp::Ref<AnalyticsManager> analyticsManager;
    wisp::Ref<SocialManager> socialManager;
    wisp::Ref<I18nManager> i18nManager;
    wisp::Ref<MmpManager> mmpManager;
    wisp::Ref<PushNotificationManager> pushNotificationManager;
    wisp::Ref<RequestManager> requestManager;
    wisp::Ref<SettingManager> settingManager;
    wisp::Ref<SoundManager> soundManager;
    wisp::Ref<VibrationManager> vibrationManager;
    wisp::Ref<KSDataManager> dataManager;

    // Hand-offs to the analytics manager, which opens and closes its game record here:
    // gameStarted(level) and gameFinished(levelComplete, dataText), raised at the point of an
    // accepted start or finish where the analytics call belongs.
    wisp::Event<int> gameStarted;
    wisp::Event<bool, const std::string&> gameFinished;
    // Hand-offs from the ads manager to analytics, which counts them in its session: an ad of a
    // format was shown or clicked, and the record of a paid impression.
    wisp::Event<wisp::AdFormat> adShown;
    wisp::Event<wisp::AdFormat> adClicked;
    wisp::Event<wisp::AdFormat, const AdData&> adRevenuePaid;
    // Hand-offs to the attribution manager: it raises OnMmpsInit once its providers have
    // finished their initialisation, and sends every name raised on mmpEventRequested to them.
    wisp::Event<> OnMmpsInit;
    wisp::Event<const std::string&> mmpEventRequested;
    // Sends an attribution event through the attribution manager.
    void SendMmpEvent(const std::string& name) { mmpEventRequested.Invoke(name); }

    // True between an accepted game start and the matching finish.
    bool HasGameStarted() const { return _hasGameStarted; }
    // The level of the last accepted game start.
    int currentLevel() const { return _currentLevel; }

    // A start while a game runs, and a finish while none does, are ignored.
    void OnGameStarted(int level);
    void OnGameFinished(bool levelComplete);
    // The score is reported as {"score": score}.
    void OnGameFinished(bool levelComplete, float score);
    // `data` is reported as its JSON text; "{}" (and an error in the log) when it has none.
    // Numbers are scores, whatever their type.
    template <class T>
    requires(!std::is_arithmetic_v<T>) void OnGameFinished(bool levelComplete, const T& data);

    int GetPlayerLaunchCount() const;
    bool IsFirstTimeAppLaunched() const;
    // A debug build or a developer build (--dev); false in a store build.
    static bool IsTestBuild();

    void Awake() override;
    void Start() override;

private:
    void FinishGame(bool levelComplete, const std::string& dataText);
    void LogJsonError();

    bool _hasGameStarted = false;
    int _currentLevel = 0;
};

inline const wisp::Ref<KSManager>& KSManager::instance = BaseManager::KSMANAGER;

// Runs once, before the first scene loads: instantiates the hub and keeps it across scenes.
class KSBootstrapper {
public:
    KSBootstrapper() = delete;
    // Does nothing when a hub is already live.
    static void ExecuteKSManager();
};

template <class T>
requires(!std::is_arithmetic_v<T>) void KSManager::OnGameFinished(bool levelComplete, const T& data) {
    if (!_hasGameStarted) return;
    std::string dataText;
    try {
        dataText = nlohmann::json(data).dump();
    } catch (const nlohmann::json::exception&) {
        LogJsonError();
        dataText = "{}";
    }
    FinishGame(levelComplete, dataText);
}
