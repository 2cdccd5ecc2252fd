/*
 * Records what code asks of a body in fields and flags, then puts the body in the world's queue so
 * the next step can apply it. No method here writes to the Bullet body itself; reads come from
 * those fields, the last synced pose or Bullet's activation state. Without a world the requests
 * stay in the fields and QueueCommand does nothing.
 */
#include "engine/physics/RigidBody.h"

#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace wisp {

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    if (_world) _world->Unregister(*this);
}

void RigidBody::OnEnable() { PhysicsWorld::Get().Register(*this); }
void RigidBody::OnDisable() {
    if (_world) _world->Unregister(*this);
}
void RigidBody::OnDestroy() {
    if (_world) _world->Unregister(*this);
}

void RigidBody::QueueCommand() {
    if (_world) _world->Queue(*this);
}

void RigidBody::SetMass(float mass) {
    // Zero and negative masses both become 1e-7, so dividing by the mass stays finite.
    _mass = std::max(mass, 1e-7f);
    _settingsChanged = true;
    QueueCommand();
}

// Goes through MarkDirty rather than the command queue, because a change of kind needs a rebuild,
// not new settings.
void RigidBody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    // Which pairs the body takes part in changes: it re-enters the world.
    if (_world) _world->MarkDirty(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    _settingsChanged = true;
    QueueCommand();
}

void RigidBody::SetConstraints(int constraints) {
    if (_constraints == constraints) return;
    _constraints = constraints;
    _settingsChanged = true;
    QueueCommand();
}

void RigidBody::SetVelocity(Vec3 velocity) {
    _velocity = velocity;
    // Until the step takes the value over, this flag lets velocity() return it even for a sleeping
    // body, which would otherwise read as zero.
    _velocitySet = true;
    QueueCommand();
}

void RigidBody::SetAngularVelocity(Vec3 angularVelocity) {
    _angularVelocity = angularVelocity;
    _angularVelocitySet = true;
    QueueCommand();
}

// A sleeping body rests: Bullet zeroes its velocities without a step to report them.
Vec3 RigidBody::velocity() const { return !_velocitySet && IsSleeping() ? Vec3(0) : _velocity; }
Vec3 RigidBody::angularVelocity() const { return !_angularVelocitySet && IsSleeping() ? Vec3(0) : _angularVelocity; }

Vec3 RigidBody::position() const {
    // The synced pose counts only while code has not moved the transform since; after such a move
    // the transform is newer.
    if (_world && _rb && !_world->MovedByCode(*this)) return bt::ToGlm(_pose.getOrigin());
    return transform().position();
}

Quat RigidBody::rotation() const {
    if (_world && _rb && !_world->MovedByCode(*this)) return bt::ToGlm(_pose.getRotation());
    return transform().rotation();
}

void RigidBody::MovePosition(Vec3 position) {
    // A second call before the step replaces the first target, whereas forces add up.
    _movePosition = position;
    _hasMovePosition = true;
    QueueCommand();
}

void RigidBody::MoveRotation(Quat rotation) {
    _moveRotation = rotation;
    _hasMoveRotation = true;
    QueueCommand();
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    // Forces given while kinematic are dropped, not kept for a later switch to dynamic.
    if (_isKinematic) return;
    // One sum per mode, since mass and step length scale each differently when applied.
    switch (mode) {
        case ForceMode::Force:
            _force += force;
            break;
        case ForceMode::Acceleration:
            _acceleration += force;
            break;
        case ForceMode::Impulse:
            _impulse += force;
            break;
        case ForceMode::VelocityChange:
            _velocityChange += force;
            break;
    }
    QueueCommand();
}

void RigidBody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
    if (_isKinematic) return;
    Vec3 p = position();
    float distance = glm::length(p - centre);
    if (radius > 0 && distance >= radius) return;
    // With radius 10 and distance 4 the falloff is 0.6, so a force of 50 pushes with 30.
    float falloff = radius > 0 ? 1 - distance / radius : 1;
    // Only the direction uses the lowered centre; the falloff above uses the real one.
    Vec3 direction = math::Normalized(p - (centre - math::Up() * upwardsModifier));
    if (direction == Vec3(0)) direction = math::Up();
    AddForce(direction * (force * falloff), mode);
}

bool RigidBody::IsSleeping() const { return _rb && _rb->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::WakeUp() {
    // Cancels a Sleep() still waiting for the step.
    _sleepRequested = false;
    if (_world && _rb) _world->Wake(*this);
}

void RigidBody::Sleep() {
    _sleepRequested = true;
    QueueCommand();
}

Vec3 RigidBody::LinearFactor() const {
    // 0 blocks an axis and 1 leaves it free: constraints 10 (2 + 8) give (0, 1, 0).
    return {_constraints & FreezePositionX ? 0.0f : 1.0f, _constraints & FreezePositionY ? 0.0f : 1.0f,
            _constraints & FreezePositionZ ? 0.0f : 1.0f};
}

Vec3 RigidBody::AngularFactor() const {
    return {_constraints & FreezeRotationX ? 0.0f : 1.0f, _constraints & FreezeRotationY ? 0.0f : 1.0f,
            _constraints & FreezeRotationZ ? 0.0f : 1.0f};
}

WISP_REGISTER(RigidBody, [](auto& t) {
    t.Property("mass", &RigidBody::mass, &RigidBody::SetMass)
        .Property("isKinematic", &RigidBody::isKinematic, &RigidBody::SetKinematic)
        .Property("useGravity", &RigidBody::useGravity, &RigidBody::SetUseGravity)
        .Property("constraints", &RigidBody::constraints, &RigidBody::SetConstraints);
})

}  // namespace wisp
