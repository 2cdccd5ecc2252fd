#pragma once
// The Hulk hero's smash: sits on the Hulk model. The runner calls ExplodeWall when it meets a
// heavy wall ("BigWall"); the smash throws the loose wall bodies around the Hulk, sounds and
// shows the burst and, for the player's Hulk, sets the run speed (an upgraded Hulk charges).
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <memory>

class Character;
class CharacterAnimator;

class Hulk : public KSBehaviour {
public:
    WISP_TYPE(Hulk, KSBehaviour)

    // Explosion force given to each wall body.
    float power = 10;
    // Reach of the blast and of the search for wall bodies.
    float radius = 5;
    float upforce = 1;
    wisp::Ref<CharacterAnimator> animator;
    std::shared_ptr<wisp::Template> rockExplodeFX;

    void ExplodeWall();
    // An upgraded Hulk's burst: `runner` at 2.5 times its hero speed, and 1 s later the
    // player's runner back at its plain hero speed. The reset belongs to `owner`.
    static void Charge(Character& runner, KSBehaviour& owner);

private:
    // The player's runner when this Hulk is its hero, else null.
    Character* PlayersRunner() const;
    void Blast();
};
