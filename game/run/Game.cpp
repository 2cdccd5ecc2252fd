/*
 * Drives a run through its states. SetState stores the new state, tells the listeners and then
 * runs the matching Enter function, which switches menus and updates progress. Entering Home also
 * rebuilds the level through Reset, so Playing starts on a map that already stands. Outcomes come
 * in through ApplyOutcome, and WillWin moves on to Win by itself after a second. The special level
 * id, -1 for a normal level, selects the map and is cleared by a win or a loss.
 */
#include "game/run/Game.h"

#include "engine/content/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/bonuses/BonusManager.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuHome.h"
#include "game/menus/MenuLose.h"
#include "game/menus/MenuWin.h"
#include "game/progression/DataManager.h"
#include "game/progression/DifficultyManager.h"
#include "game/progression/ResourcesManager.h"
#include "game/run/Cam.h"
#include "game/run/Map.h"
#include "game/run/Trace.h"
#include "kit/audio/VibrationManager.h"
#include "kit/core/KSManager.h"

using namespace wisp;

namespace {
// Zones -1 to 1 are medium, so it takes two steps to either side of 0 to change the difficulty.
Difficulty DifficultyOfZone(int zone) {
    if (zone <= -2) return Difficulty::EASY;
    if (zone >= 2) return Difficulty::HARD;
    return Difficulty::MEDIUM;
}

void HeavyImpact() {
    if (KSBehaviour::KSMANAGER && KSBehaviour::KSMANAGER->vibrationManager)
        KSBehaviour::KSMANAGER->vibrationManager->HeavyImpact(0.03f, "");
}
}  // namespace

Map* Game::map() const { return _map.Get(); }

void Game::Start() { SetState(States::Home); }

void Game::OnApplicationQuit() { KSBehaviour::OnApplicationQuit(); }

bool Game::ApplyOutcome(States outcome) {
    if (_state != States::Playing) return false;
    SetState(outcome);
    return true;
}

void Game::SetState(States value) {
    if (value == _state) return;
    // Stored before the event and the Enter functions, so code they call already reads the new
    // state.
    _state = value;
    // Traced ahead of the switch, while the level and special id are still those of the run:
    // EnterWin and EnterLose change them.
    Trace::Event("state", {{"state", StateName(value)},
                           {"level", DATAMANAGER ? DATAMANAGER->GetLevel() : 0},
                           {"map", _map ? _map->entity().name() : std::string()},
                           {"special", _specialLevelId}});
    onStateChanged.Invoke(value);
    switch (value) {
        case States::Home:
            EnterHome();
            break;
        case States::Playing:
            EnterPlaying();
            break;
        case States::Lose:
            EnterLose();
            break;
        case States::Win:
            EnterWin();
            break;
        case States::WillWin:
            EnterWillWin();
            break;
        case States::None:
            break;
    }
}

void Game::EnterHome() {
    HideAllMenus();
    menuHome->Display();
    Reset();
    menuHome->Init();
    difficultyManager->ChangeDifficulty(DifficultyOfZone(adaptativeZone));
}

void Game::EnterPlaying() {
    if (KSMANAGER) KSMANAGER->OnGameStarted(DATAMANAGER->GetLevel());
    HideAllMenus();
    menuGame->Display();
}

void Game::EnterLose() {
    // The next Home then builds a normal map instead of repeating the special one.
    _specialLevelId = -1;
    HeavyImpact();
    if (KSMANAGER) KSMANAGER->OnGameFinished(false);
    HideAllMenus();
    menuLose->Display();
    // A loss after wins only returns to 0, and further losses count down: 3 becomes 0, then -1,
    // then -2, where Home picks EASY.
    adaptativeZone = adaptativeZone <= 0 ? adaptativeZone - 1 : 0;
}

void Game::EnterWin() {
    RESOURCESMANAGER->mapLast = nullptr;
    if (KSMANAGER) KSMANAGER->OnGameFinished(true);
    HideAllMenus();
    menuWin->Display();
    // Mirrors the loss rule: -3 becomes 0, then 1, then 2, where Home picks HARD.
    adaptativeZone = adaptativeZone < 0 ? 0 : adaptativeZone + 1;
    // Winning a special level leaves normal progress where it was.
    if (_specialLevelId < 0)
        DATAMANAGER->NextLevel();
    else
        _specialLevelId = -1;
}

void Game::EnterWillWin() {
    HeavyImpact();
    // Back to Home, or any other change meanwhile, cancels the win.
    InvokeCallback(1.0f, [this] {
        if (_state == States::WillWin) SetState(States::Win);
    });
}

// The order matters: the old map is given up before `_map` is replaced, and Map::Init must create
// the runner before the camera is handed PLAYER->character.
void Game::Reset() {
    ClearTrash();
    AssetRef<Template> level =
        _specialLevelId >= 0 ? RESOURCESMANAGER->GetSpecialMaps(_specialLevelId) : RESOURCESMANAGER->GetMap();
    Entity* built = Instantiate(*level, &entity());
    _map = built->GetComponent<Map>();
    Trace::Event("level", {{"map", built->name()}, {"level", DATAMANAGER->GetLevel()}, {"special", _specialLevelId}});
    _map->Init();
    CAM->Reset(PLAYER->character.Get());
}

void Game::ClearTrash() {
    const std::vector<Entity*>& children = trash->entity().children();
    // Walks the trash's own child list, so it relies on Destroy not taking a child out of that
    // list during the loop.
    for (Entity* child : children) Destroy(child);
    if (_map) Destroy(&_map->entity());
}

void Game::HideAllMenus() {
    menuHome->Hide();
    menuGame->Hide();
    menuLose->Hide();
    menuWin->Hide();
}

WISP_FIELDS(Game, menuHome, menuGame, menuLose, menuWin, trash, bonusManager, difficultyManager)
