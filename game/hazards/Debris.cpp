#include "game/hazards/Debris.h"

#include "engine/content/Reflection.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"

using namespace wisp;

namespace {
// How often a piece on the track is looked at: often enough to catch it soon after it drops off
// the edge, rarely enough that a wall of pieces costs next to nothing.
constexpr float kWatchPeriod = 0.1f;
// How far beneath the surface a piece has dropped once nothing on the track can catch it.
constexpr float kClearance = 0.1f;
// Slower than this (units and radians per second), a piece on the track has come to rest.
constexpr float kRestSpeed = 0.2f;
constexpr float kRestSpin = 0.5f;
// How far down a piece knocked loose looks for the ground it stood on.
constexpr float kGroundSearch = 5;
// The track's ground; a thin piece lying on it may have its centre inside.
constexpr QueryOptions kGroundQuery{.hitTriggers = false, .hitStartInside = true};

uint32_t GroundLayers() {
    static const uint32_t ground = 1u << Layers::NameToLayer("Ground");
    return ground;
}
}  // namespace

void Debris::Start() {
    // A loose piece stands where the level put it until something reaches it: settling a whole
    // wall of them at the start of every run would cost the physics most of its steps.
    RigidBody* body = GetComponent<RigidBody>();
    if (body && !body->isKinematic() && !_released) body->Sleep();
}

void Debris::Release(float surface) {
    // A piece still held by its hazard (kinematic) was not knocked loose.
    const RigidBody* body = GetComponent<RigidBody>();
    if (_released || (body && body->isKinematic())) return;
    _released = true;
    // Thrown pieces pass through one another: a burst of them jammed together costs the physics
    // most of its step, and they fly apart the same way without it.
    if (const int layer = Layers::NameToLayer("Debris"); layer >= 0) entity().SetLayer(layer);
    StartRoutine(Watch(surface));
}

void Debris::Release() {
    // The ground beneath it, if any: the piece was knocked loose where it stood.
    const Vec3 at = transform().position();
    RaycastHit hit;
    const bool onGround = Physics::Raycast(at, -math::Up(), kGroundSearch, GroundLayers(), &hit, kGroundQuery);
    Release(onGround ? hit.point.y : at.y);
}

Routine Debris::Watch(float surface) {
    const float freezeAt = Time::time() + settleTime;
    int stillLooks = 0;
    do {
        co_await WaitSeconds{kWatchPeriod};
        // Still at two looks in a row: resting, not at the top of a bounce.
        stillLooks = Still() ? stillLooks + 1 : 0;
        if (stillLooks >= 2 || Time::time() >= freezeAt) {
            Freeze();
            co_return;
        }
    } while (OverTrack(surface));
    StartRoutine(Fall(surface));
}

bool Debris::Still() const {
    const RigidBody* body = GetComponent<RigidBody>();
    return !body || (glm::length(body->velocity()) < kRestSpeed && glm::length(body->angularVelocity()) < kRestSpin);
}

bool Debris::OverTrack(float surface) const {
    // Down to just below the surface only: a longer ray would meet more than the ground beneath.
    const Vec3 at = transform().position();
    const float depth = at.y - (surface - kClearance);
    return depth > 0 && Physics::Raycast(at, -math::Up(), depth, GroundLayers(), nullptr, kGroundQuery);
}

Routine Debris::Fall(float surface) {
    // Beneath the track nothing can catch the piece any more: it carries on with the motion it
    // had, without the physics world, until it is under the sea.
    RigidBody* body = GetComponent<RigidBody>();
    Vec3 velocity = body ? body->velocity() : Vec3(0);
    const Vec3 spin = body ? body->angularVelocity() : Vec3(0);
    const float gravity = !body || body->useGravity() ? Physics::gravity().y : 0;
    for (Collider* collider : entity().GetComponents<Collider>()) collider->SetEnabled(false);
    if (body) body->SetEnabled(false);
    // Moved in its parent's space, which stays put meanwhile (a wall, the trash): no world to
    // local conversion per frame.
    Transform& t = transform();
    const Transform* parent = t.parent();
    const Mat4 toLocal = parent ? parent->worldToLocalMatrix() : Mat4(1);
    const Quat parentRotation = parent ? parent->rotation() : Quat(1, 0, 0, 0);
    const float turnRate = glm::length(spin);
    const Vec3 axis = turnRate > 0 ? glm::inverse(parentRotation) * (spin / turnRate) : Vec3(0);
    Vec3 at = t.position();
    while (at.y > surface - sinkDepth) {
        co_await NextFrame{};
        if (IsInterstitialOrRewardedVisible()) continue;
        const float dt = Time::deltaTime();
        velocity.y += gravity * dt;
        at += velocity * dt;
        t.SetLocalPosition(Vec3(toLocal * Vec4(at, 1)));
        if (turnRate > 0) t.SetLocalRotation(glm::angleAxis(turnRate * dt, axis) * t.localRotation());
    }
    // Switched off by its parts: (de)activating an entity would have the engine walk the scene.
    _settled = true;
    for (Renderer* renderer : entity().GetComponents<Renderer>()) renderer->SetEnabled(false);
}

void Debris::Freeze() {
    // Without its body the piece is part of the scenery: the physics only looks at it again when
    // something moving comes close.
    _settled = true;
    if (RigidBody* body = GetComponent<RigidBody>()) body->SetEnabled(false);
}

WISP_FIELDS(Debris, settleTime, sinkDepth)
