#pragma once
// The one way game logic drives a model's animation controller: named operations that set
// the controller's parameters.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

namespace wisp {
class Animator;
class RigidBody;
}  // namespace wisp

class CharacterAnimator : public KSBehaviour {
public:
    WISP_TYPE(CharacterAnimator, KSBehaviour)

    wisp::Ref<wisp::Animator> characterAnimator;
    // The body the scripted attack throws (special map attacker only).
    wisp::Ref<wisp::RigidBody> rbPunch;

    void RunAnim();
    void IdleAnim();
    void Dive();
    void Jump();
    void DieAnim();
    void PunchAnim();
    void Tripping();
    void Dash();
    void WinAnim();
    void StopAnim();
    void StartAnim();
    // Scripted punch that stops the player and ends the run 0.1 s later.
    void Attack();
};
