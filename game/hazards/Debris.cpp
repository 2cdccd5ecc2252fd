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
}  // namespace

void Debris::Release(float surface) {
    if (_released) return;
    _released = true;
    // Thrown pieces pass through one another: a burst of them jammed together costs the
    // physics most of its step and shows nothing a player would miss.
    if (const int layer = Layers::NameToLayer("Debris"); layer >= 0) entity().SetLayer(layer);
    StartRoutine(Watch(surface));
}

Routine Debris::Watch(float surface) {
    const float freezeAt = Time::time() + settleTime;
    do {
        co_await WaitSeconds{kWatchPeriod};
        if (Time::time() >= freezeAt) {
            Freeze();
            co_return;
        }
    } while (OverTrack(surface));
    StartRoutine(Fall(surface));
}

bool Debris::OverTrack(float surface) const {
    // Down to just below the surface only: a longer ray would meet more than the ground beneath.
    // A thin piece lying on the track may have its centre in the ground: that counts too.
    const Vec3 at = transform().position();
    const float depth = at.y - (surface - kClearance);
    static const uint32_t ground = 1u << Layers::NameToLayer("Ground");
    const QueryOptions options{.hitTriggers = false, .hitStartInside = true};
    return depth > 0 && Physics::Raycast(at, -math::Up(), depth, ground, nullptr, options);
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
    _settled = true;
    RigidBody* body = GetComponent<RigidBody>();
    if (body && !body->isKinematic()) body->SetKinematic(true);
}

WISP_FIELDS(Debris, settleTime, sinkDepth)
