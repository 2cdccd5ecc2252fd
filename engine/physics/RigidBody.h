#pragma once
// A simulated body: the colliders on its entity and on descendants without a body of their own
// form its shape. Kinematic bodies move only where code puts them (MovePosition, MoveRotation,
// or their transform) and pass through solid colliders; dynamic ones fall, collide and are
// stopped by solids. Settings and moves take effect at the next physics step; reading them back
// gives the value set. A disabled body leaves its colliders static.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/TransformChain.h"

#include <LinearMath/btTransform.h>

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btRigidBody;

namespace wisp {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // continuous, mass-dependent: velocity += force / mass * step
    Acceleration,    // continuous, mass-independent: velocity += acceleration * step
    Impulse,         // instant, mass-dependent: velocity += impulse / mass
    VelocityChange,  // instant, mass-independent: velocity += change
};

// Axes the solver may not move or turn the body on (world axes). Values are bit flags.
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

class RigidBody : public Component {
public:
    WISP_TYPE(RigidBody, Component)
    RigidBody();
    ~RigidBody() override;

    float mass() const { return _mass; }
    void SetMass(float mass);  // at least 1e-7
    bool isKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    int constraints() const { return _constraints; }
    void SetConstraints(int constraints);

    // World-space linear velocity (units per second) and angular velocity (radians per second).
    Vec3 velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 angularVelocity);

    // Pose of the body: its transform's, including moves made by code since the last step.
    Vec3 position() const;
    Quat rotation() const;

    // Moves the body there during the next step. A kinematic body goes there whatever stands in
    // the way; a dynamic one moves as far as the solids let it, keeping its own velocity.
    void MovePosition(Vec3 position);
    // Turns the body to this world rotation during the next step.
    void MoveRotation(Quat rotation);

    // Forces accumulate until the next step. Kinematic bodies ignore them.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // A push away from `centre` (lowered by `upwardsModifier`, which lifts the push), scaled
    // down linearly from full at the centre to zero at `radius` (no falloff when radius <= 0).
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Resting bodies sleep until something touches, pushes or moves them.
    bool IsSleeping() const;
    void WakeUp();
    // Puts the body to sleep at the next step, at rest where it is, as if it had settled: a
    // stack placed by hand then costs nothing until something reaches it. Velocities or
    // forces requested for the same step wake it again.
    void Sleep();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void QueueCommand();
    Vec3 LinearFactor() const;
    Vec3 AngularFactor() const;

    float _mass = 1;
    bool _isKinematic = false;
    bool _useGravity = true;
    int _constraints = FreezeNone;
    Vec3 _velocity{0};
    Vec3 _angularVelocity{0};

    // Requests for the next step.
    bool _settingsChanged = false;  // gravity, constraints, mass
    bool _velocitySet = false;
    bool _angularVelocitySet = false;
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    bool _sleepRequested = false;
    Vec3 _movePosition{0};
    Quat _moveRotation{1, 0, 0, 0};
    Vec3 _force{0}, _acceleration{0}, _impulse{0}, _velocityChange{0};

    // Physics world state, owned here; managed by PhysicsWorld.
    PhysicsWorld* _world = nullptr;
    int _index = -1;
    bool _dirty = false;   // structure rebuilt at the next step
    bool _queued = false;  // has requests for the next step
    bool _builtKinematic = false;
    bool _awake = false;    // kinematic: in the world's list of awake kinematic bodies
    bool _nested = false;   // below another body: in the world's list of bodies that follow their parents
    TransformChain _chain;  // as last synced
    int _layer = 0;         // entity layer as built
    float _stillTime = 0;   // kinematic: seconds since it was last moved or woken
    Vec3 _scale{1};
    btTransform _pose = btTransform::getIdentity();  // last synced with Bullet and the transform
    uint64_t _velocityStep = 0;                      // step in which _velocityBefore was taken
    Vec3 _velocityBefore{0};                         // velocity at the start of that step
    std::vector<Collider*> _colliders;               // attached colliders, solid and trigger
    std::vector<Collider*> _solids;                  // in compound child order
    std::vector<Collider*> _triggers;
    std::unique_ptr<btCollisionShape> _ownShape;  // compound or empty shape; null when a collider's is used
    std::unique_ptr<btRigidBody> _rb;
    PhysicsProxy _proxy;
};

}  // namespace wisp
