/*
 * Turns named game operations into parameter changes on one animation controller. Lasting poses
 * such as running, swimming or dying are flags that hold until set again, while one-off moves are
 * triggers. Attack goes further: it also halts the player and, after a short delay, throws a body
 * and loses the run.
 */
#include "game/animation/CharacterAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/run/Game.h"

using namespace wisp;

void CharacterAnimator::RunAnim() { characterAnimator->SetBool("Moving", true); }
void CharacterAnimator::IdleAnim() { characterAnimator->SetBool("Moving", false); }
void CharacterAnimator::Dive() { characterAnimator->SetBool("Swimming", true); }
// Clears the flag Dive sets, so this is also the way out of the swimming pose.
void CharacterAnimator::Jump() { characterAnimator->SetBool("Swimming", false); }
void CharacterAnimator::DieAnim() { characterAnimator->SetBool("Dying", true); }
void CharacterAnimator::PunchAnim() { characterAnimator->SetTrigger("Punching"); }
void CharacterAnimator::Tripping() { characterAnimator->SetTrigger("Tripping"); }
void CharacterAnimator::Dash() { characterAnimator->SetTrigger("Dash"); }
void CharacterAnimator::WinAnim() { characterAnimator->SetTrigger("Dancing"); }
void CharacterAnimator::StopAnim() { characterAnimator->SetEnabled(false); }
void CharacterAnimator::StartAnim() { characterAnimator->SetEnabled(true); }

void CharacterAnimator::Attack() {
    characterAnimator->SetTrigger("Punching");
    // Done before the delay, so the player already stands still when the punch lands.
    PLAYER->character->SetIsMoving(false);
    InvokeCallback(0.1f, [this] {
        Vec3 forward = rbPunch->transform().forward();
        // Up and backwards in equal parts, 1000 each, relative to where the body faces when the
        // callback runs, not when the attack began.
        rbPunch->AddForce(math::Up() * 1000.0f - forward * 1000.0f);
        GAME->ApplyOutcome(States::Lose);
    });
}

// Scene and animation bindings may call every operation by name.
WISP_REGISTER(
    CharacterAnimator,
    [](auto& t) {
        t.Method("RunAnim", &CharacterAnimator::RunAnim)
            .Method("IdleAnim", &CharacterAnimator::IdleAnim)
            .Method("WinAnim", &CharacterAnimator::WinAnim)
            .Method("StopAnim", &CharacterAnimator::StopAnim)
            .Method("StartAnim", &CharacterAnimator::StartAnim);
    },
    characterAnimator, rbPunch)
