#include "game/hazards/Debris.h"

#include "engine/content/Reflection.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace wisp;

namespace {
// How often a piece on the track is looked at: often enough to catch it soon after it drops off
// the edge, rarely enough that a wall of pieces costs next to nothing.
constexpr float kWatchPeriod = 0.05f;
// How far beneath the surface a piece has dropped once nothing on the track can catch it.
constexpr float kClearance = 0.5f;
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
    while (transform().position().y > surface - kClearance) {
        if (Time::time() >= freezeAt) {
            Freeze();
            co_return;
        }
        co_await WaitSeconds{kWatchPeriod};
    }
    StartRoutine(Fall(surface));
}

Routine Debris::Fall(float surface) {
    // Beneath the track nothing can catch the piece any more: it carries on with the motion it
    // had, without the physics world, until it is under the sea.
    RigidBody* body = GetComponent<RigidBody>();
    Vec3 velocity = body ? body->velocity() : Vec3(0);
    const Vec3 spin = body ? body->angularVelocity() : Vec3(0);
    const float gravity = !body || body->useGravity() ? PhysicsWorld::kGravity : 0;
    for (Collider* collider : entity().GetComponents<Collider>()) collider->SetEnabled(false);
    if (body) body->SetEnabled(false);
    Transform& t = transform();
    while (t.position().y > surface - sinkDepth) {
        co_await NextFrame{};
        const float dt = Time::deltaTime();
        velocity.y += gravity * dt;
        t.SetPosition(t.position() + velocity * dt);
        if (const float turn = glm::length(spin) * dt; turn > 0)
            t.SetRotation(glm::normalize(glm::angleAxis(turn, glm::normalize(spin)) * t.rotation()));
    }
    _settled = true;
    entity().SetActive(false);
}

void Debris::Freeze() {
    _settled = true;
    RigidBody* body = GetComponent<RigidBody>();
    if (body && !body->isKinematic()) body->SetKinematic(true);
}

WISP_FIELDS(Debris, settleTime, sinkDepth)
