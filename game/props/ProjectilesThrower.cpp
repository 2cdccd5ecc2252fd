/*
 * Keeps the waiting projectile as a child of the spawn parent, so the child list itself records
 * what is held. Spawning adds a child without looking for one already there, and throwing takes
 * the front child out.
 */
#include "game/props/ProjectilesThrower.h"

#include "engine/content/Reflection.h"
#include "engine/content/Template.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/RigidBody.h"
#include "game/run/Game.h"
#include "game/run/Trace.h"

using namespace wisp;

void ProjectilesThrower::Start() { SpawnProjectile(); }

void ProjectilesThrower::SpawnProjectile() {
    if (!projectile || !projectileSpawnParent) {
        Log::Error("ProjectilesThrower " + entity().name() + ": no projectile or spawn parent");
        return;
    }
    Instantiate(*projectile, &projectileSpawnParent->entity());
}

void ProjectilesThrower::ThrowProjectile() {
    if (!projectileSpawnParent || projectileSpawnParent->entity().children().empty()) return;
    Entity& thrown = *projectileSpawnParent->entity().children().front();
    RigidBody* body = thrown.GetComponent<RigidBody>();
    if (!body) {
        Log::Error("Projectile " + thrown.name() + " has no RigidBody");
        return;
    }
    // Leaving the spawn parent stops the projectile from following the thrower and makes room at
    // the front of the list.
    thrown.SetParent(&GAME->trash->entity());
    // Must come before AddForce, which has no effect on a kinematic body.
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->AddForce(thrown.transform().forward() * impulsePower, ForceMode::Force);
    Trace::Event("propTrigger", {{"prop", "ProjectilesThrower"}, {"name", entity().name()}});
}

WISP_REGISTER(
    ProjectilesThrower,
    [](auto& t) {
        // Animation events find the methods by these strings, so they must match the names used in
        // the clips.
        t.Method("SpawnProjectile", &ProjectilesThrower::SpawnProjectile)
            .Method("ThrowProjectile", &ProjectilesThrower::ThrowProjectile);
    },
    projectileSpawnParent, projectile, impulsePower)
