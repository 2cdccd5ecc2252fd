/*
 * A smash runs in two stages. ExplodeWall at once plays the sound, burst and animation, writes a
 * trace event and sets the run speed, then queues Blast, which pushes the wall bodies. Speed is
 * touched only through PlayersRunner, so a rival's Hulk blasts with the same force but changes no
 * one's pace.
 */
#include "game/powers/Hulk.h"

#include "engine/content/Reflection.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/animation/CharacterAnimator.h"
#include "game/characters/Character.h"
#include "game/characters/Hero.h"
#include "game/characters/Player.h"
#include "game/hazards/Debris.h"
#include "game/hazards/Wall.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuSpecialMapRecord.h"
#include "game/run/Game.h"
#include "game/run/Trace.h"
#include "kit/audio/SoundManager.h"
#include "kit/audio/VibrationManager.h"
#include "kit/core/KSManager.h"

#include <string>

using namespace wisp;

Character* Hulk::PlayersRunner() const {
    Character* runner = PLAYER ? PLAYER->character.Get() : nullptr;
    // The runner's current hero must be this very Hulk. A rival's Hulk, or a model the player has
    // since swapped out, fails the comparison and gets null.
    if (!runner || !runner->hero || runner->hero->GetComponent<Hulk>() != this) return nullptr;
    return runner;
}

void Hulk::Charge(Character& runner, KSBehaviour& owner) {
    runner.characterSpeed = runner.hero->speed * 2.5f;
    // The callback captures nothing and looks the player up again when it fires. A hero swapped in
    // during that second therefore gets its own speed, not the Hulk's.
    owner.InvokeCallback(1.0f, [] {
        Character* player = PLAYER ? PLAYER->character.Get() : nullptr;
        if (player && player->hero) player->characterSpeed = player->hero->speed;
    });
}

void Hulk::ExplodeWall() {
    const bool players = GetComponentInParent<Player>() != nullptr;
    if (KSMANAGER) {
        if (players && KSMANAGER->vibrationManager) KSMANAGER->vibrationManager->MediumImpact(0.03f, "");
        // One key per Hulk, so two Hulks smashing together are both heard.
        if (KSMANAGER->soundManager)
            KSMANAGER->soundManager->PlayEffect("BreakRock", 1, Random::Range(0.9f, 1.1f), &transform(), 5, false,
                                                std::to_string(GetInstanceID()), 0.03f);
    }
    // The burst appears 0.4 above and 0.5 ahead of the Hulk, between it and the wall it has just
    // met.
    Vec3 at = transform().position() + math::Up() * 0.4f + transform().forward() * 0.5f;
    if (rockExplodeFX) Instantiate(*rockExplodeFX, &GAME->trash->entity(), at, Quat(1, 0, 0, 0));
    animator->Dash();
    const Character* owner = GetComponentInParent<Character>();
    Trace::Event("smash", {{"runner", owner ? owner->entity().name() : entity().name()}, {"player", players}});
    // The plain hero speed is written first, and Charge then overrides it for an upgraded Hulk, so
    // the order of these two steps matters.
    if (Character* runner = PlayersRunner()) {
        Hero& hero = *runner->hero;
        runner->characterSpeed = hero.speed;
        if (hero.isUpgrade()) Charge(*runner, *this);
    }
    // The blast waits a frame and starts from where the Hulk is by then.
    InvokeCallback(0, [this] { Blast(); });
}

void Hulk::Blast() {
    const Vec3 centre = transform().position();
    for (const Ref<Collider>& collider : Physics::OverlapSphere(centre, radius)) {
        if (!collider) continue;
        // The body must sit on the collider's own entity, and the "Wall" tag keeps other bodies in
        // the sphere, such as runners, from being thrown.
        RigidBody* body = collider->GetComponent<RigidBody>();
        if (body && collider->entity().CompareTag("Wall")) {
            body->AddExplosionForce(power, centre, radius, upforce, ForceMode::Impulse);
            // A stone knocked loose is debris from now on.
            if (Debris* debris = body->GetComponent<Debris>()) debris->Release();
        }
    }
    // Counted once per blast, outside the loop, however many stones were pushed.
    if (Wall::IsDestroyLevel()) GAME->menuGame->menuSpecialMapRecord->AddDestroyedWallCount();
}

WISP_FIELDS(Hulk, power, radius, upforce, animator, rockExplodeFX)
