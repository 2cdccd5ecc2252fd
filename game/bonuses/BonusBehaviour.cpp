/*
 * Applies the bonuses in force when the game enters Playing. Launch reads the flags from the bonus
 * manager into members, passes them to the player and the map, and then StartingHero picks a form
 * from those same members. The game's player, map and bonus manager must therefore exist before
 * that state is announced.
 */
#include "game/bonuses/BonusBehaviour.h"

#include "engine/content/Reflection.h"
#include "game/bonuses/BonusManager.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/characters/SpecialState.h"
#include "game/run/Cam.h"
#include "game/run/Game.h"
#include "game/run/Map.h"
#include "game/run/Trace.h"

void BonusBehaviour::Start() {
    GAME->onStateChanged.Add(this, &BonusBehaviour::Launch);
    _listening = true;
}

void BonusBehaviour::OnDestroy() {
    // The flag covers a component destroyed before Start subscribed it, and the game itself may
    // already be gone.
    if (_listening && GAME) GAME->onStateChanged.Remove(this, &BonusBehaviour::Launch);
    KSBehaviour::OnDestroy();
}

void BonusBehaviour::Launch(States states) {
    if (states == States::Playing) SetBonusesBehaviours();
}

void BonusBehaviour::SetBonusesBehaviours() {
    const BonusManager& bonuses = *GAME->bonusManager;
    _shield = bonuses.GetBonus(Bonus::Shield);
    _thanos = bonuses.GetBonus(Bonus::Thanos);
    _surfer = bonuses.GetBonus(Bonus::SilverSurfer);
    _giant = bonuses.GetBonus(Bonus::Giant);
    _fireMan = bonuses.GetBonus(Bonus::FireMan);

    // Runs without a bonus leave no trace event.
    if (_shield || _giant || _thanos || _fireMan || _surfer)
        Trace::Event("bonus", {{"runner", PLAYER->character->entity().name()},
                               {"player", true},
                               {"shield", _shield},
                               {"giant", _giant},
                               {"thanos", _thanos},
                               {"fireMan", _fireMan},
                               {"surfer", _surfer},
                               {"hero", HeroName(StartingHero())}});

    // Every value goes out, false included, so a run without bonuses clears the last one's.
    PLAYER->SetShield(_shield);
    PLAYER->SetGiant(_giant);
    Map& map = *GAME->map();
    map.SetSurfer(_surfer);
    map.SetThanos(_thanos);
    map.SetFireMan(_fireMan);
    SetSpecialHero();
}

// The order of the tests is the priority: with both FireMan and SilverSurfer in force the run
// starts as FireMan. Ghost stands for no hero bonus.
HeroType BonusBehaviour::StartingHero() const {
    if (_thanos) return HeroType::Thanos;
    if (_fireMan) return HeroType::FireMan;
    if (_surfer) return HeroType::SilverSurfer;
    return HeroType::Ghost;
}

void BonusBehaviour::SetSpecialHero() {
    const HeroType hero = StartingHero();
    if (hero != HeroType::Ghost) {
        Character& runner = *PLAYER->character;
        runner.LockPortal(hero);
        runner.SetHero(hero);
    }
    // Runs for Ghost too, so the camera is set at each launch even when the runner's form is left
    // alone.
    CAM->SetCamera(hero, false, SpecialState::None);
}

WISP_FIELDS(BonusBehaviour)
