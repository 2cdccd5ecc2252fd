/*
 * Steers the player's runner: Awake registers a drag recognizer, and its updates reach
 * OnPanUpdated, which turns the character.
 */
#include "game/characters/Player.h"

#include "engine/content/Reflection.h"
#include "engine/input/GestureHub.h"
#include "engine/input/PanGestureRecognizer.h"
#include "game/characters/Character.h"
#include "game/run/Game.h"

using namespace wisp;

void Player::Awake() { InitPan(); }

void Player::InitPan() {
    _pan = std::make_shared<PanGestureRecognizer>();
    _pan->threshold = 0;
    _pan->stateUpdated.Add(this, &Player::OnPanUpdated);
    // The hub drops the recognizer with this component, so the handler never outlives it.
    GestureHub::Get().Add(_pan, this);
}

void Player::OnPanUpdated(GestureRecognizer& gesture) {
    if (!GAME || !character) return;
    States state = GAME->state();
    // Steering goes on after a win; in other states the drag is ignored.
    if (state != States::Playing && state != States::Win) return;
    if (gesture.state() != GestureState::Executing) return;
    // A 50 pixel step turns the runner by 5 degrees.
    character->Turn(_pan->deltaX() * TURN_SENSIVITY);
}

// Needs a current runner, as does SetGiant.
void Player::SetShield(bool mode) { character->hasShield = mode; }
void Player::SetGiant(bool mode) { character->isGiant = mode; }

WISP_FIELDS(Player, character)
