/*
 * Brings the publisher kit's hub to life and tracks one game at a time. The bootstrapper checks
 * the "KSManager" template and instantiates it; Awake then claims the hub slot and settles the
 * configuration, and Start counts the launch. Game reports pass through the _hasGameStarted flag:
 * an accepted start or finish is raised as an event for analytics first and counted in the data
 * manager after that. The finish variants differ only in how they build the JSON text they give to
 * FinishGame.
 */
#include "kit/core/KSManager.h"
#include "engine/content/Reflection.h"

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "kit/core/AResourcesManager.h"
#include "kit/core/HubTemplateCheck.h"
#include "kit/core/KSDataManager.h"

#include <charconv>
#include <cmath>

using namespace wisp;

namespace {
constexpr int kLaunchMilestone = 20;
}

void KSManager::Awake() {
    if (instance) {
        // A second hub (one placed in a scene, say): switched off at once so none of its
        // managers wakes and takes over a slot of the live hub, and removed at the frame's end.
        entity().SetActive(false);
        Destroy(&entity());
        return;
    }
    SetKSManager(this);
    DontDestroyOnLoad(&entity());
    ksConfig->ApplyOverrides();
    // This comes after the overrides, so an override cannot switch logging back on outside a test
    // build. The resource-load flag below is read last for the same reason.
    if (!IsTestBuild()) {
        ksConfig->activeLogs = KSLogCategories::None;
        ksConfig->ABDebugLog = false;
    }
    ks::AResourcesManager::logResourceLoads = ksConfig->HasLog(KSLogCategories::GUResourceLoad);
    Log::Info("[Vantor] KSManager : Initialize !");
}

void KSManager::Start() {
    dataManager->IncrementPlayerLaunchCount();
    // An exact match, so launches 19 and 21 leave here and only the 20th subscribes.
    if (dataManager->GetPlayerLaunchCount() != kLaunchMilestone) return;
    // The id exists only once Add has returned, so the listener reads it through this shared
    // holder when it removes itself.
    auto listener = std::make_shared<Event<>::ListenerId>();
    *listener = OnMmpsInit.Add([this, listener] {
        OnMmpsInit.Remove(*listener);
        SendMmpEvent("20_game_launch");
    });
}

void KSManager::OnGameStarted(int level) {
    if (_hasGameStarted) return;
    _hasGameStarted = true;
    gameStarted.Invoke(level);
    dataManager->IncrementPlayerGameCount();
    _currentLevel = level;
}

void KSManager::OnGameFinished(bool levelComplete) {
    if (!_hasGameStarted) return;
    FinishGame(levelComplete, "{}");
}

void KSManager::OnGameFinished(bool levelComplete, float score) {
    if (!_hasGameStarted) return;
    if (!std::isfinite(score)) {  // JSON has no number for it
        LogJsonError();
        FinishGame(levelComplete, "{}");
        return;
    }
    // The float's shortest text, so 0.1f reports as 0.1 rather than as its double expansion.
    char text[32];
    // A whole score such as 5.0f becomes the text "5" and is reported as {"score":5}.
    auto end = std::to_chars(text, text + sizeof text, score).ptr;
    nlohmann::json data = {{"score", nlohmann::json::parse(std::string(text, end))}};
    FinishGame(levelComplete, data.dump());
}

void KSManager::FinishGame(bool levelComplete, const std::string& dataText) {
    // Cleared before the event, so listeners already see HasGameStarted() as false.
    _hasGameStarted = false;
    gameFinished.Invoke(levelComplete, dataText);
    dataManager->IncrementLevelPlayed(_currentLevel, levelComplete);
}

void KSManager::LogJsonError() {
    Log::Error("Could not generate Json from the data given at the end of level " + std::to_string(_currentLevel));
}

int KSManager::GetPlayerLaunchCount() const { return dataManager->GetPlayerLaunchCount(); }

// Meaningful once Start has counted the launch; until then the stored count is still that of the
// previous launch.
bool KSManager::IsFirstTimeAppLaunched() const { return GetPlayerLaunchCount() == 1; }

bool KSManager::IsTestBuild() { return Application::Get().isTestBuild(); }

void KSBootstrapper::ExecuteKSManager() {
    if (KSManager::instance) return;
    auto hubTemplate = Resources::Load<Template>("KSManager");
    if (!hubTemplate) return;  // the loader has logged why
    bool fatal = false;
    for (const HubProblem& p : CheckHubTemplate(hubTemplate->root())) {
        Log::Error("[Vantor] KSManager : " + p.message);
        // Problems are gathered rather than stopping at the first, so the log lists them all;
        // non-fatal ones still let the hub be created.
        fatal |= p.fatal;
    }
    if (fatal) return;
    DontDestroyOnLoad(Instantiate(*hubTemplate));
}

WISP_FIELDS(KSManager, ksConfig)
