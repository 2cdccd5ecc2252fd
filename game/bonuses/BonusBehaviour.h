#pragma once
// Turns the bonuses in force into their effects when a run starts: the shield and the giant
// size go to the player, the hero bonuses convert the level's portals, and the first hero bonus
// by priority (Thanos, FireMan, SilverSurfer) is the player's starting form.
#include "engine/core/Component.h"
#include "game/characters/HeroType.h"
#include "game/run/KSBehaviour.h"
#include "game/run/States.h"

class BonusBehaviour : public KSBehaviour {
public:
    WISP_TYPE(BonusBehaviour, KSBehaviour)

    void Launch(States states);
    void SetBonusesBehaviours();
    void SetSpecialHero();

    void Start() override;
    void OnDestroy() override;

private:
    // The starting form the flags read at the last launch give; Ghost without a hero bonus.
    HeroType StartingHero() const;

    bool _shield = false;
    bool _thanos = false;
    bool _fireMan = false;
    bool _giant = false;
    bool _surfer = false;
    bool _listening = false;
};
