/*
 * Gives game components shared access to the scene's singletons and a few timed helpers. The first
 * Awake searches the root entities and fills five static refs; later ones return early while all
 * five are live. Delays and the keyboard watcher run as routines on the component, so their work
 * is spread over frames. The quit flag set by OnApplicationQuit is what OnDestroy reads to decide
 * whether the teardown hook runs.
 */
#include "game/run/KSBehaviour.h"
#include "engine/content/Reflection.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/input/Input.h"
#include "game/characters/Player.h"
#include "game/progression/DataManager.h"
#include "game/progression/ResourcesManager.h"
#include "game/run/Cam.h"
#include "game/run/Game.h"
#include "kit/ads/AdsManager.h"
#include "kit/core/KSManager.h"

using namespace wisp;

Ref<Game> KSBehaviour::GAME;
Ref<DataManager> KSBehaviour::DATAMANAGER;
Ref<ResourcesManager> KSBehaviour::RESOURCESMANAGER;
Ref<Player> KSBehaviour::PLAYER;
Ref<Cam> KSBehaviour::CAM;

namespace {
constexpr float kReferenceWidth = 1248.0f;
constexpr float kReferenceHeight = 2688.0f;

template <class T>
void FillIfEmpty(Ref<T>& slot, Entity* root) {
    // A filled slot is left alone, so with two candidates the one under the earlier root wins.
    if (!slot) slot = root->GetComponentInChildren<T>(true);
}

void ClearRegistry() {
    KSBehaviour::GAME.Reset();
    KSBehaviour::DATAMANAGER.Reset();
    KSBehaviour::RESOURCESMANAGER.Reset();
    KSBehaviour::PLAYER.Reset();
    KSBehaviour::CAM.Reset();
}
}  // namespace

Game* KSBehaviour::game() const { return GAME.Get(); }
DataManager* KSBehaviour::dataManager() const { return DATAMANAGER.Get(); }
ResourcesManager* KSBehaviour::resourcesManager() const { return RESOURCESMANAGER.Get(); }
KSManager* KSBehaviour::ksManager() const { return KSMANAGER.Get(); }
Player* KSBehaviour::player() const { return PLAYER.Get(); }
Cam* KSBehaviour::cam() const { return CAM.Get(); }

bool KSBehaviour::IsInit() { return GAME && DATAMANAGER && RESOURCESMANAGER && PLAYER && CAM; }

bool KSBehaviour::IsInterstitialOrRewardedVisible() {
    KSManager* hub = KSMANAGER.Get();
    // Both the hub and its ads manager may be absent, and either case counts as no ad showing.
    AdsManager* ads = hub ? hub->adsManager.Get() : nullptr;
    return ads && ads->IsInterstitialOrRewardedVisible();
}

void KSBehaviour::Awake() {
    Engine::AddShutdownReset(&ClearRegistry);
    // If one singleton is still missing, the search is repeated by the next component to wake,
    // which fills just the empty slots.
    if (IsInit()) return;
    // Copy: a search must not be disturbed by roots created meanwhile.
    std::vector<Entity*> roots = Engine::Get().roots();
    for (Entity* root : roots) {
        FillIfEmpty(GAME, root);
        FillIfEmpty(DATAMANAGER, root);
        FillIfEmpty(RESOURCESMANAGER, root);
        FillIfEmpty(PLAYER, root);
        FillIfEmpty(CAM, root);
        if (IsInit()) return;
    }
}

void KSBehaviour::OnApplicationQuit() { isQuitting = true; }

void KSBehaviour::OnDestroy() {
    // The flag belongs to each instance, so a subclass overriding OnApplicationQuit must call this
    // base version, as Game does, or its teardown hook will run on exit too.
    if (!isQuitting) OnTeardownNotQuitting();
}

RoutineHandle KSBehaviour::InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme) {
    return StartRoutine(_InvokeCallback(delay, std::move(lambda), unscaleTIme));
}

// The lambda is taken by value because the coroutine keeps its parameters in its own frame; a
// reference could outlive the caller's object during the wait.
Routine KSBehaviour::_InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme) {
    if (unscaleTIme)
        co_await WaitRealSeconds{delay};
    else
        co_await WaitSeconds{delay};
    lambda();  // an empty action fails here, when the wait ends
}

// A screen 624 wide gives 0.5 and one 1248 wide gives 1.
float KSBehaviour::ScreenScaleW() { return Input::screenWidth() / kReferenceWidth; }
float KSBehaviour::ScreenScaleH() { return Input::screenHeight() / kReferenceHeight; }

void KSBehaviour::OpenKeyboard(std::function<void(const std::string&)> action, const std::string& text,
                               KeyboardType keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                               const std::string& textPlaceholder, int characterLimit) {
    _keyboardAction = std::move(action);
    _keyboard = OnScreenKeyboard::Open(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder,
                                       characterLimit);
    // With no keyboard there is nothing to watch. An older watcher finds `_keyboard` empty on its
    // next check and ends without reporting.
    if (!_keyboard) return;
    StopRoutine(_keyboardWatcher);  // it would watch the new keyboard too and report it twice
    _keyboardWatcher = StartRoutine(WaitKeyboardDone());
}

Routine KSBehaviour::WaitKeyboardDone() {
    while (_keyboard && _keyboard->active()) co_await NextFrame{};
    // Closing the keyboard in any way other than Done ends the wait without calling the action.
    if (_keyboard && _keyboard->status() == KeyboardStatus::Done && _keyboardAction) _keyboardAction(_keyboard->text());
}

WISP_FIELDS(KSBehaviour)
