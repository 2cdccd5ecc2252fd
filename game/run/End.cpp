/*
 * Turns the first valid crossing of the finish trigger into the outcome of the run. OnTriggerEnter
 * filters by tag and by game state, then hands over to one of two paths: the player's crossing
 * stages a celebration and asks for WillWin after a delay, while a rival's asks for Lose at once.
 * Both finish by moving the player's runner under the trash, so it goes with the next level build.
 */
#include "game/run/End.h"

#include "engine/animation/Animator.h"
#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "game/animation/CharacterAnimator.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuSpecialMapRecord.h"
#include "game/run/Game.h"
#include "game/run/Map.h"
#include "game/run/Trace.h"

using namespace wisp;

void End::OnTriggerEnter(Collider& other) {
    bool player = other.CompareTag("Player");
    bool rival = other.CompareTag("AI");
    if (!player && !rival) return;
    // Logged before the test below, so crossings that decide nothing are traced as well.
    Trace::Event("finish", {{"runner", other.entity().name()},
                            {"player", player},
                            {"state", StateName(GAME->state())},
                            {"playerCrossed", _playerCrossed}});
    // Only the first runner of a run that is still being played decides it.
    if (_playerCrossed || GAME->state() != States::Playing) return;
    if (player)
        PlayerCrossed(other);
    else
        RivalCrossed();
}

void End::PlayerCrossed(Collider& other) {
    // The game stays in Playing until the delayed callback runs. Without this flag, a rival
    // arriving in that gap would still turn the win into a loss.
    _playerCrossed = true;
    Character* runner = other.GetComponentInParent<Character>();
    runner->SetIsMoving(false);
    Game& game = *GAME;
    if (game.specialLevelId() >= 0) game.menuGame->menuSpecialMapRecord->SetRecord();
    Entity& trash = game.trash->entity();
    Map& map = *game.map();
    if (map.AI1) map.AI1->entity().SetParent(&trash);
    if (map.AI2) map.AI2->entity().SetParent(&trash);
    if (rbAnimEnd) {
        // The animator is switched off first so that it does not hold the prop's pose against the
        // push, which goes upwards and against the prop's forward direction.
        if (Animator* anim = rbAnimEnd->GetComponentInChildren<Animator>()) anim->SetEnabled(false);
        rbAnimEnd->AddForce(math::Up() * 1000.0f - rbAnimEnd->transform().forward() * 1000.0f);
    }
    runner->animator->IdleAnim();
    // Game::EnterWillWin waits another second before Win, so a special level shows its win about
    // 2.5 s after the crossing and a normal one after about 1 s.
    InvokeCallback(game.specialLevelId() >= 0 ? 1.5f : 0.0f, [] { GAME->ApplyOutcome(States::WillWin); });
    for (const Ref<ParticleEffect>& effect : confetti)
        if (effect) effect->Play();
    runner->entity().SetParent(&trash);
}

void End::RivalCrossed() {
    GAME->ApplyOutcome(States::Lose);
    Character& runner = *PLAYER->character;
    runner.SetIsMoving(false);
    runner.HeroToGhost();
    runner.entity().SetParent(&GAME->trash->entity());
}

WISP_FIELDS(End, confetti, rbAnimEnd)
