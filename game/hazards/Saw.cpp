/*
 * Decides what happens when a runner with a hero touches a saw. OnRunnerEnter shatters it for a
 * protected runner, then lets an upgraded hero apply its own move: a delayed punch, a charge or a
 * teleport. Explode swaps the whole saw for its fragments, throws them and hands them to Debris,
 * then plays the feedback and records the break.
 */
#include "game/hazards/Saw.h"

#include "engine/content/Reflection.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/animation/CharacterAnimator.h"
#include "game/characters/Character.h"
#include "game/characters/Hero.h"
#include "game/characters/Player.h"
#include "game/hazards/Debris.h"
#include "game/powers/Hulk.h"
#include "game/run/Cam.h"
#include "game/run/Game.h"
#include "game/run/Trace.h"
#include "kit/audio/SoundManager.h"
#include "kit/audio/VibrationManager.h"
#include "kit/core/KSManager.h"

#include <string>

using namespace wisp;

namespace {
bool IsPlayers(const Component& c) { return c.GetComponentInParent<Player>() != nullptr; }
}  // namespace

void Saw::Awake() {
    // Later lines win: a spike is shown even if the first flag hid it, and so is anything with a
    // destination.
    if (replaceBySpikes) entity().SetActive(false);
    if (isSpike) entity().SetActive(true);
    if (!destination) return;
    entity().SetActive(true);
    // The destination's position is read once here, and the tween then runs back and forth without
    // end.
    Tween::Move(transform(), destination->position(), duration)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
}

void Saw::OnRunnerEnter(Collider& other) {
    Character* runner = other.GetComponent<Character>();
    if (!runner || !runner->hasHero || !runner->hero) return;
    Hero& hero = *runner->hero;
    if (hero.invincible || runner->hasShield || runner->isGiant) {
        runner->animator->Dash();
        Explode(other);
    }
    if (!hero.isUpgrade()) return;
    switch (hero.heroType) {
        case HeroType::HarleyQueen: {
            runner->animator->PunchAnim();
            // The collider goes off at once, while the shattering waits 0.05 s for the punch.
            if (meshCollider) meshCollider->SetEnabled(false);
            // Held as a reference because the runner's collider may be gone when the callback
            // runs.
            Ref<Collider> breaker = &other;
            InvokeCallback(0.05f, [this, breaker] {
                if (!breaker) return;
                Explode(*breaker);
                if (IsPlayers(*breaker)) CAM->ShakeCam();
            });
            break;
        }
        case HeroType::Hulk:
            Hulk::Charge(*runner, *this);
            break;
        // The saw stays whole: the runner is moved past it and is invincible for a moment.
        case HeroType::Flash:
            hero.TeleporteBetweenWall(transform());
            Trace::Event("teleport",
                         {{"runner", runner->entity().name()}, {"player", runner->isPlayer()}, {"saw", entity().name()}});
            break;
        default:
            break;
    }
}

void Saw::Explode(Collider& breaker) {
    // Done before the fragments appear, so the broken saw stops acting as an obstacle.
    if (Collider* own = GetComponentInChildren<Collider>()) own->SetEnabled(false);
    if (MeshRenderer* mesh = mainSaw ? mainSaw->GetComponent<MeshRenderer>() : nullptr) mesh->SetEnabled(false);
    if (fracturedSaw) fracturedSaw->SetActive(true);
    const Vec3 centre = transform().position();
    for (const Ref<Entity>& fragment : fractures) {
        if (!fragment) continue;
        // Moved out of the saw's hierarchy, so a sliding saw does not drag its fragments along.
        fragment->SetParent(&GAME->trash->entity());
        RigidBody* body = fragment->GetComponent<RigidBody>();
        if (!body) continue;
        // Must come before the forces and before Release: a kinematic body does not respond to
        // forces, and Debris ignores a piece whose body is still kinematic.
        body->SetKinematic(false);
        power = Random::Range(2.0f, 4.0f);
        body->AddExplosionForce(power, centre, radius, upforce, ForceMode::Impulse);
        // A velocity change ignores mass, so heavy and light fragments gain the same forward speed
        // on top of the random blast.
        body->AddForce(math::Forward(), ForceMode::VelocityChange);
        // The saw's own height serves as the track surface against which Debris judges whether the
        // piece has fallen off.
        if (Debris* debris = fragment->GetComponent<Debris>()) debris->Release(centre.y);
    }
    const bool players = IsPlayers(breaker);
    if (KSMANAGER) {
        if (KSMANAGER->soundManager)
            KSMANAGER->soundManager->PlayEffect("BreakMetal", 1, Random::Range(0.9f, 1.1f), &breaker.transform(), 5,
                                                false, std::to_string(breaker.GetInstanceID()), 0.03f);
        // Vibration is for the player's own breaks; the sound plays for rivals too.
        if (players && KSMANAGER->vibrationManager) KSMANAGER->vibrationManager->MediumImpact(0.03f, "");
    }
    // Without a runner above the collider, the trace falls back to the collider's entity name.
    const Character* runner = breaker.GetComponentInParent<Character>();
    Trace::Event("sawBreak", {{"runner", runner ? runner->entity().name() : breaker.entity().name()},
                              {"player", players},
                              {"saw", entity().name()}});
}

WISP_FIELDS(Saw, power, radius, upforce, mainSaw, fracturedSaw, fractures, destination, duration, replaceBySpikes,
            isSpike, meshCollider)
