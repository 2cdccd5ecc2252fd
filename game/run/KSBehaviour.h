#pragma once
// Base of every game component: a class-wide registry of the scene's singletons, delayed
// callbacks, a teardown hook that tells play-time destruction from application exit, screen
// scale factors and an on-screen keyboard wrapper.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/OnScreenKeyboard.h"
#include "kit/core/BaseManager.h"

#include <functional>
#include <memory>
#include <string>

class Game;
class DataManager;
class ResourcesManager;
class KSManager;
class Player;
class Cam;

class KSBehaviour : public wisp::Component {
public:
    WISP_TYPE(KSBehaviour, wisp::Component)

    // The registry: filled by the first creation step in a scene; empty once a singleton dies,
    // and cleared when the engine shuts down. The kit hub is the kit's own handle.
    static wisp::Ref<Game> GAME;
    static wisp::Ref<DataManager> DATAMANAGER;
    static wisp::Ref<ResourcesManager> RESOURCESMANAGER;
    static inline const wisp::Ref<KSManager>& KSMANAGER = BaseManager::KSMANAGER;
    static wisp::Ref<Player> PLAYER;
    static wisp::Ref<Cam> CAM;

    Game* game() const;
    DataManager* dataManager() const;
    ResourcesManager* resourcesManager() const;
    KSManager* ksManager() const;
    Player* player() const;
    Cam* cam() const;

    // True when the five scene singletons are live; the kit hub is not part of the test.
    static bool IsInit();
    // An interstitial or rewarded ad is on screen; false when the kit or its ads manager is absent.
    // Per-frame handlers that move things do nothing while it is true.
    static bool IsInterstitialOrRewardedVisible();

    // Runs `lambda` once after `delay` seconds of game time (real time when asked), never in
    // the calling frame; dropped if this component's entity is destroyed or deactivated first.
    wisp::RoutineHandle InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme = false);
    // The waiting routine itself, not yet started.
    static wisp::Routine _InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme);

    // Screen size against the reference portrait resolution 1248 x 2688.
    static float ScreenScaleW();
    static float ScreenScaleH();

    // Reopening replaces the previous watcher: only the latest keyboard's confirmation is reported.
    void OpenKeyboard(std::function<void(const std::string&)> action, const std::string& text,
                      wisp::KeyboardType keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                      const std::string& textPlaceholder, int characterLimit);
    wisp::Routine WaitKeyboardDone();

    // Runs when this component is destroyed while the application is not quitting.
    virtual void OnTeardownNotQuitting() {}

    bool isQuitting = false;

    // Creation step: fills the registry. Subclasses that replace it do not call it.
    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

protected:
    std::shared_ptr<wisp::OnScreenKeyboard> _keyboard;
    std::function<void(const std::string&)> _keyboardAction;
    wisp::RoutineHandle _keyboardWatcher;
};
