/*
 * Turns a runner's contact with the wall's trigger into an outcome picked by hero and upgrade: a
 * delayed punch, a teleport, a projectile or an immediate break. OnTriggerEnter chooses, and the
 * breaks it makes all end in Explode, which works once per wall because of `_exploded`, frees the
 * bricks and reports the result. Letting the runner through is a separate step: Explode leaves the
 * blocking colliders on, so a branch that breaks the wall also calls DisactivateWallColliders.
 */
#include "game/hazards/Wall.h"

#include "engine/content/Reflection.h"
#include "engine/content/Template.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/animation/CharacterAnimator.h"
#include "game/characters/Character.h"
#include "game/characters/Hero.h"
#include "game/characters/Player.h"
#include "game/hazards/Debris.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuSpecialMapRecord.h"
#include "game/powers/Missile.h"
#include "game/run/Cam.h"
#include "game/run/Game.h"
#include "game/run/Map.h"
#include "game/run/Trace.h"

using namespace wisp;

namespace {
constexpr float kPunchDelay = 0.3f;
constexpr float kEffectScale = 2.5f;
// Sideways kick of each brick, along its own right.
constexpr float kBrickKick = 10;
constexpr float kMissileTurnSpeed = 50;
constexpr float kMissileFlySpeed = 20;

// A null character gives false, so a break with an unknown breaker passes through here without a
// check by the caller.
bool IsPlayers(const Character* character) {
    return character && KSBehaviour::PLAYER && KSBehaviour::PLAYER->character == character;
}
}  // namespace

// A negative special level id means an ordinary level, so 0 is already a valid special one.
bool Wall::IsDestroyLevel() {
    if (!GAME || GAME->specialLevelId() < 0) return false;
    Map* map = GAME->map();
    return map && map->specialMapType == SpecialMapType::DESTROY;
}

void Wall::OnTriggerEnter(Collider& other) {
    Character* character = other.GetComponent<Character>();
    if (!character || !character->hero) return;
    Hero& hero = *character->hero;
    // Tested before the upgrade, so this hero punches whether upgraded or not.
    if (hero.heroType == HeroType::HarleyQueen) {
        character->animator->PunchAnim();
        // The blocking colliders go off at once while the bricks wait for the delay, otherwise the
        // runner would be held at the wall during the punch.
        DisactivateWallColliders();
        InvokeCallback(kPunchDelay, [this, breaker = Ref<Character>(character)] {
            // A second punch during the delay finds the wall already down.
            if (!_exploded) ExplodeWithEffect(breaker.Get());
        });
        return;
    }
    // An upgraded hero is finished in this block whatever its type, so the SuperMan rule further
    // down applies only without an upgrade.
    if (hero.isUpgrade()) {
        switch (hero.heroType) {
            case HeroType::Flash:
                hero.TeleporteBetweenWall(transform());
                Trace::Event("teleport", {{"runner", character->entity().name()},
                                          {"player", character->isPlayer()},
                                          {"wall", entity().name()}});
                break;
            case HeroType::IronMan:
            case HeroType::IceQueen:
                SpawnMissile(*character);
                break;
            case HeroType::FireMan:
            case HeroType::SharkMan:
                // Calls Explode directly, so this break shakes the camera but spawns no explosion
                // effect.
                Explode(character);
                DisactivateWallColliders();
                ShakeIfPlayer(character);
                break;
            default:
                break;
        }
        return;
    }
    if (hero.heroType == HeroType::SuperMan && IsDestroyLevel()) {
        DisactivateWallColliders();
        ExplodeWithEffect(character);
    }
}

// The break and the shake come first, so a missing effect or spot costs only the visual and an
// error in the log.
void Wall::ExplodeWithEffect(const Character* breaker) {
    Explode(breaker);
    ShakeIfPlayer(breaker);
    if (!explosionFX || !explosionFXSpot) {
        Log::Error("Wall " + entity().name() + ": no explosion effect or spot");
        return;
    }
    Entity* fx = Instantiate(*explosionFX, &GAME->trash->entity(), explosionFXSpot->position(), Quat(1, 0, 0, 0));
    fx->transform().SetLocalScale(Vec3(kEffectScale));
}

void Wall::ShakeIfPlayer(const Character* character) {
    if (IsPlayers(character) && CAM) CAM->ShakeCam();
}

void Wall::Explode(const Character* breaker) {
    if (_exploded) return;
    _exploded = true;
    // With the trigger off, later runners no longer set off this wall.
    if (Collider* trigger = OwnTrigger()) trigger->SetEnabled(false);
    const Vec3 centre = transform().position();
    for (const Ref<Entity>& brick : briks) {
        RigidBody* body = brick ? brick->GetComponent<RigidBody>() : nullptr;
        if (!body) continue;
        // Must precede the force: a kinematic body does not react to forces.
        body->SetKinematic(false);
        body->AddExplosionForce(power, centre, radius, upforce, ForceMode::Force);
        // Added to the current velocity, not set over it. Each brick uses its own right axis, so
        // bricks turned differently fly apart.
        body->SetVelocity(body->velocity() + brick->transform().right() * kBrickKick);
        if (Debris* debris = brick->GetComponent<Debris>()) debris->Release(centre.y);
    }
    // The guard at the top makes a wall count once, however many powers hit it.
    const bool counted = IsDestroyLevel();
    if (counted) GAME->menuGame->menuSpecialMapRecord->AddDestroyedWallCount();
    Trace::Event("wallBreak", {{"runner", breaker ? breaker->entity().name() : std::string()},
                               {"player", IsPlayers(breaker)},
                               {"wall", entity().name()},
                               {"counted", counted}});
}

// Takes the first trigger collider and skips solid ones on the same entity; null when there is
// none, which Explode accepts.
Collider* Wall::OwnTrigger() const {
    for (Collider* collider : entity().GetComponents<Collider>())
        if (collider->isTrigger()) return collider;
    return nullptr;
}

void Wall::DisactivateWallColliders() {
    for (const Ref<Collider>& collider : wallColliders)
        if (collider) collider->SetEnabled(false);
}

// Leaves the wall standing: neither Explode nor DisactivateWallColliders is called here. The
// character must have a hero and an animator, as both are used unchecked.
void Wall::SpawnMissile(Character& character) {
    Hero& hero = *character.hero;
    character.animator->PunchAnim();
    if (!hero.upgradeToSpawn || !hero.posToSpawnUpgrade) {
        Log::Error("Hero " + hero.entity().name() + ": no upgrade projectile or spawn point");
        return;
    }
    Entity* projectile =
        Instantiate(*hero.upgradeToSpawn, &GAME->trash->entity(), hero.posToSpawnUpgrade->position(), Quat(1, 0, 0, 0));
    if (Missile* missile = projectile->GetComponentInChildren<Missile>()) {
        // Target, speeds and shooter are filled in before Activate, so the missile has them when
        // it starts.
        missile->rocketTarget = &transform();
        missile->turnSpeed = kMissileTurnSpeed;
        missile->rocketFlySpeed = kMissileFlySpeed;
        missile->shooter = &character;
        missile->Activate();
    } else {
        Log::Error("Projectile " + projectile->name() + " has no Missile");
    }
    hero.Invicible(hero);
}

WISP_FIELDS(Wall, power, radius, upforce, explosionFX, explosionFXSpot, briks, wallColliders)
