#pragma once
// The game's state machine (home, playing, win, lose): builds each level, shows the screens,
// reports started and finished games to the kit, and keeps the adaptive difficulty zone.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/run/KSBehaviour.h"
#include "game/run/States.h"

namespace wisp {
class Transform;
}
class MenuHome;
class MenuGame;
class MenuLose;
class MenuWin;
class BonusManager;
class DifficultyManager;
class Map;

class Game : public KSBehaviour {
public:
    WISP_TYPE(Game, KSBehaviour)

    States state() const { return _state; }
    // Any value other than the current one is accepted and runs its side effects.
    void SetState(States value);
    // Moves the run to its outcome (WillWin, Win or Lose) only while it is Playing, so a run is
    // decided once. Returns whether it applied.
    bool ApplyOutcome(States outcome);

    wisp::Event<States> onStateChanged;

    wisp::Ref<MenuHome> menuHome;
    wisp::Ref<MenuGame> menuGame;
    wisp::Ref<MenuLose> menuLose;
    wisp::Ref<MenuWin> menuWin;
    wisp::Ref<wisp::Transform> trash;
    wisp::Ref<BonusManager> bonusManager;
    wisp::Ref<DifficultyManager> difficultyManager;

    Map* map() const;
    int specialLevelId() const { return _specialLevelId; }
    void SetSpecialLevelId(int id) { _specialLevelId = id; }

    // Positive after consecutive wins, negative after consecutive losses; memory only.
    int adaptativeZone = 0;

    // Builds the level: clears the trash, instantiates the chosen map, spawns the runners.
    void Reset();
    void ClearTrash();
    void HideAllMenus();

    void Start() override;
    void OnApplicationQuit() override;

private:
    void EnterHome();
    void EnterPlaying();
    void EnterLose();
    void EnterWin();
    void EnterWillWin();

    States _state = States::None;
    wisp::Ref<Map> _map;
    int _specialLevelId = -1;
};
