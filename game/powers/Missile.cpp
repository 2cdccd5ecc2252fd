/*
 * A missile goes through three steps: Activate detaches and launches it, FixedUpdate steers it,
 * and OnTriggerEnter bursts it on a wall. Two flags keep the order: `_launched` lets the launch
 * happen once, and `activated`, set by a callback 0.01 s later, opens both steering and wall hits.
 * Explode does not remove the missile; its caller does.
 */
#include "game/powers/Missile.h"

#include "engine/content/Reflection.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TrailRenderer.h"
#include "game/characters/Character.h"
#include "game/hazards/Debris.h"
#include "game/hazards/Wall.h"
#include "game/run/Game.h"
#include "game/run/Trace.h"

using namespace wisp;

void Missile::Start() {
    if (!rocketTarget) Log::Info("Please set the Rocket Target");
}

void Missile::Update() {
    if (!IsInterstitialOrRewardedVisible() && Input::GetKeyDown(Key::F)) Activate();
}

void Missile::Activate() {
    if (_launched) return;
    _launched = true;
    // Must come before the holder is moved below: once it hangs under the trash, the search upward
    // would no longer find the runner.
    if (!shooter) shooter = GetComponentInParent<Character>();
    Transform* holder = transform().parent();
    if (holder) holder->SetParent(GAME && GAME->trash ? GAME->trash.Get() : nullptr, true);
    if (rocketRgb) {
        // The body is freed first, so that the launch velocity goes to one that physics can move.
        rocketRgb->SetKinematic(false);
        rocketRgb->SetVelocity(transform().forward() * LAUNCH_SPEED);
    }
    if (TrailRenderer* trail = GetComponentInChildren<TrailRenderer>()) trail->emitting = true;
    InvokeCallback(ARMING_DELAY, [this] { activated = true; });
    // The holder is captured as a Ref and tested when the timer fires. A missile without a holder,
    // or whose holder is already gone, destroys its own entity instead.
    InvokeCallback(LIFETIME, [this, holder = Ref<Transform>(holder)] {
        if (holder)
            Destroy(&holder->entity());
        else
            Destroy(&entity());
    });
    Trace::Event("missile", {{"what", "launch"},
                             {"runner", shooter ? shooter->entity().name() : std::string()},
                             {"player", shooter && shooter->isPlayer()}});
}

void Missile::FixedUpdate() {
    if (IsInterstitialOrRewardedVisible() || !rocketTarget || !activated || !rocketRgb) return;
    RigidBody& body = *rocketRgb;
    // Velocity follows the heading from before this step's turn, so a turn shows in the flight
    // path one step later.
    body.SetVelocity(transform().forward() * rocketFlySpeed);
    const Vec3 toTarget = rocketTarget->position() - transform().position();
    // A missile sitting exactly on its target has no direction to turn to, so it keeps its
    // heading.
    if (math::Normalized(toTarget) == Vec3(0)) return;
    // At a turnSpeed of 10, a target 90 degrees off takes nine physics steps to face.
    body.MoveRotation(math::RotateTowards(transform().rotation(), math::LookRotation(toTarget, math::Up()), turnSpeed));
}

void Missile::OnTriggerEnter(Collider& other) {
    if (!activated || !other.CompareTag("Wall")) return;
    if (Wall* wall = other.GetComponent<Wall>()) wall->DisactivateWallColliders();
    Explode();
    Destroy(&entity());
}

void Missile::Explode() {
    const Vec3 centre = transform().position();
    // Walls are searched for upward from each collider, so a wall with several colliders in reach
    // gets the call several times, besides the one from OnTriggerEnter. DisactivateWallColliders
    // has to bear repeats.
    for (const Ref<Collider>& collider : Physics::OverlapSphere(centre, radius)) {
        if (!collider) continue;
        if (Wall* wall = collider->GetComponentInParent<Wall>()) wall->DisactivateWallColliders();
        RigidBody* body = collider->GetComponent<RigidBody>();
        if (body && body->entity().CompareTag("Wall")) {
            body->AddExplosionForce(power, centre, radius, upforce, ForceMode::Impulse);
            // A brick knocked loose is debris from now on.
            if (Debris* debris = body->GetComponent<Debris>()) debris->Release();
        }
    }
    if (explosionFX) Instantiate(*explosionFX, nullptr, centre, Quat(1, 0, 0, 0));
    Trace::Event("missile", {{"what", "explode"},
                             {"runner", shooter ? shooter->entity().name() : std::string()},
                             {"player", shooter && shooter->isPlayer()}});
}

WISP_FIELDS(Missile, rocketTarget, rocketRgb, turnSpeed, rocketFlySpeed, activated, power, radius, upforce, explosionFX)
