/*
 * CheckGround compares a downward ray with `_isFalling` each frame and acts only when the two
 * disagree. Losing the ground starts Dive, which queues Splash; finding it again runs Jump or,
 * once upgraded, DiveOnGround, and both end in ReachGround, which cancels a splash still pending.
 * Each water state sets the hero's speed and raises `waterEvent` through SetSpeed, while MoveHips
 * shifts the body.
 */
#include "game/powers/SharkMan.h"

#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/animation/CharacterAnimator.h"
#include "game/characters/Character.h"
#include "game/characters/Hero.h"
#include "game/progression/ResourcesManager.h"
#include "game/run/Cam.h"
#include "game/run/Game.h"
#include "game/run/Trace.h"

#include <string>

using namespace wisp;

namespace {
constexpr float kSplashDelay = 0.5f;

void SetActive(const Ref<Entity>& e, bool active) {
    if (e) e->SetActive(active);
}

// Spawns the catalogue's effect `name` under the trash; nothing when the catalogue lacks it.
void SpawnEffect(const char* name, const Vec3& at, const Quat& rotation) {
    if (!KSBehaviour::RESOURCESMANAGER || !KSBehaviour::GAME) return;
    if (AssetRef<Template> fx = KSBehaviour::RESOURCESMANAGER->GetTemplate(name))
        Instantiate(*fx, &KSBehaviour::GAME->trash->entity(), at, rotation);
}
}  // namespace

// CheckGround, Dive, Jump and SetSpeed use `_hero` unchecked, so a Hero must sit on the same
// entity.
void SharkMan::Awake() { _hero = GetComponent<Hero>(); }

void SharkMan::Update() {
    if (!IsInterstitialOrRewardedVisible()) CheckGround();
}

Character* SharkMan::Owner() const { return GetComponentInParent<Character>(); }

bool SharkMan::IsPlayer() const {
    const Character* owner = Owner();
    return owner && owner->isPlayer();
}

// Being under a runner is not enough: the runner's current hero must also be this model.
bool SharkMan::DrivesOwner() const {
    const Character* owner = Owner();
    return owner && _hero && owner->hero.Get() == _hero.Get();
}

void SharkMan::CheckGround() {
    const bool hit = Physics::Raycast(checkFall->position(), -math::Up(), CHECK_FLOOR_DISTANCE, whatIsGround);
    // Both tests need the previous frame's `_isFalling`, so it is updated last. It starts false: a
    // model that appears over ground does nothing, and one that appears over water dives at its
    // first check.
    if (hit && _isFalling) {
        if (_hero->isUpgrade())
            DiveOnGround();
        else
            Jump();
    }
    if (!hit && !_isFalling) {
        SpawnEffect("JumpEffect", transform().position(), math::Euler(-90, 0, 0));
        Dive();
    }
    _isFalling = !hit;
}

void SharkMan::Dive() {
    SetActive(waterEffectGround, false);
    _diveCoroutine = InvokeCallback(kSplashDelay, [this] {
        // Cleared before Splash runs, so `divePending` turns false even when Splash returns early.
        _diveCoroutine = {};
        Splash();
    });
    // MoveHips returns its first leg, so the linear ease and the delay apply to that leg alone.
    // The hips start down at 0.25 s, reach -0.85 at 1 s and settle at -0.67 at 1.5 s; the splash
    // at 0.5 s falls during the descent.
    MoveHips(-0.85f, 0.75f, -0.67f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
    _hero->animator->Dive();
    if (IsPlayer()) CAM->SetCamera(HeroType::SharkMan, true, SpecialState::Dive);
    Trace::Event("dive", {{"runner", RunnerName()}, {"player", IsPlayer()}, {"ground", false}});
}

void SharkMan::Splash() {
    // A model left behind (swapped out or lost) before its splash no longer takes part.
    if (!DrivesOwner()) return;
    SpawnEffect("WaterSplashEffect", transform().position() + math::Up() * -0.7f + transform().forward() * 1.15f,
                math::Euler(90, 0, 0));
    SetActive(waterEffect, true);
    SetActive(trail, true);
    SetSpeed(SWIM_SPEED, SpecialState::Dive);
}

void SharkMan::Jump() {
    MoveHips(0.3f, 0.15f, 0.1f, 0.2f);
    _hero->animator->Jump();
    // Ground contact is handled after the hips and animation have started; `false` means out of
    // the water, at land speed.
    ReachGround(false);
}

void SharkMan::DiveOnGround() {
    MoveHips(0.3f, 0.25f, 0.17f, 0.2f);
    _hero->animator->Dive();
    ReachGround(true);
}

void SharkMan::ReachGround(bool underground) {
    // A dive that has not splashed yet never completes: the newest water state wins.
    if (_diveCoroutine) StopRoutine(_diveCoroutine);
    _diveCoroutine = {};
    SetActive(trail, underground);
    SetActive(waterEffect, false);
    SetActive(waterEffectGround, underground);
    // Listeners can tell swimming in ground from swimming in water by DiveGround, while the camera
    // below uses Dive for both.
    SetSpeed(underground ? SWIM_SPEED : LAND_SPEED, underground ? SpecialState::DiveGround : SpecialState::Out);
    if (IsPlayer()) CAM->SetCamera(HeroType::SharkMan, true, underground ? SpecialState::Dive : SpecialState::None);
    if (underground)
        Trace::Event("dive", {{"runner", RunnerName()}, {"player", IsPlayer()}, {"ground", true}});
    else
        Trace::Event("jump", {{"runner", RunnerName()}, {"player", IsPlayer()}});
}

Tween SharkMan::MoveHips(float to, float time, float then, float thenTime) {
    // Without this, a jump that interrupts a dive would leave two tweens pulling the hips to
    // different heights.
    Tween::Kill(hips.Get());
    Transform& body = *hips;
    // The second leg starts only when the first completes. For Jump that means up to 0.3 in 0.15
    // s, then down to 0.1 in 0.2 s.
    return Tween::Move(body, Tween::Axis::Y, to, time).OnComplete(this, [&body, then, thenTime] {
        Tween::Move(body, Tween::Axis::Y, then, thenTime);
    });
}

// Takes effect at once, without waiting for the probe to see a change of ground, and leaves
// `_isFalling` as it is.
void SharkMan::Upgrade() { DiveOnGround(); }

void SharkMan::SetSpeed(float speed, SpecialState state) {
    _hero->speed = speed;
    waterEvent.Invoke(state);
}

std::string SharkMan::RunnerName() const {
    const Character* owner = Owner();
    // A model with no runner above it is traced under its own name.
    return owner ? owner->entity().name() : entity().name();
}

WISP_FIELDS(SharkMan, whatIsGround, checkFall, hips, trail, waterEffect, waterEffectGround)
