/*
 * Searches a sphere around its own position for bodies tagged "Wall" and pushes them outward. It
 * keeps no state, so each press of the key fires again.
 */
#include "game/props/Explosion.h"

#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/hazards/Debris.h"
#include "game/run/Trace.h"

using namespace wisp;

void Explosion::Update() {
    if (Input::GetKeyDown(Key::T)) Explode();
}

void Explosion::Explode() {
    const Vec3 centre = transform().position();
    QueryOptions options;
    options.hitStartInside = true;  // a body around the charge is pushed too
    int pushed = 0;
    for (const Ref<Collider>& collider : Physics::OverlapSphere(centre, radius, Layers::kAll, options)) {
        RigidBody* body = collider ? collider->GetComponent<RigidBody>() : nullptr;
        // Skips colliders without a body, as well as bodies with another tag.
        if (!body || !body->CompareTag("Wall")) continue;
        body->AddExplosionForce(power, centre, radius, upforce, ForceMode::Impulse);
        // Bodies without Debris are still pushed and counted.
        if (Debris* debris = body->GetComponent<Debris>()) debris->Release();
        // Counts the bodies a force was applied to, including kinematic ones that did not move.
        ++pushed;
    }
    Trace::Event("propTrigger", {{"prop", "Explosion"}, {"name", entity().name()}, {"bodies", pushed}});
}

WISP_FIELDS(Explosion, power, radius, upforce)
