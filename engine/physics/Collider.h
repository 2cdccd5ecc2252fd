#pragma once
// Base of the physics shapes on an entity. A collider follows its entity's transform
// (position, rotation, scale, and moves of its parents). With an enabled RigidBody on its
// entity or an ancestor it belongs to the nearest such body and moves with it; otherwise it is
// static. A disabled collider, or one on an inactive entity, takes part in nothing.
//
// Trigger colliders report overlaps (OnTriggerEnter / OnTriggerExit on the components of both
// entities) when at least one side has a rigid body; solid ones block dynamic bodies.
// Changes take effect at the next physics step.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/TransformChain.h"

#include <LinearMath/btTransform.h>

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace wisp {

class PhysicsWorld;
class RigidBody;
struct DebugShape;

class Collider : public Component {
public:
    WISP_TYPE(Collider, Component)

    Collider();
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    // Offset of the shape from the entity's origin, in the entity's local frame (scaled with it).
    Vec3 center() const { return _center; }
    void SetCenter(Vec3 center);

    // The body this collider moves with, or null for a static collider.
    RigidBody* attachedRigidbody() const;
    // True when the point lies inside the shape as the physics world holds it, deeper than
    // kSurfaceTolerance. A point on the surface is outside: queries starting there (a ground
    // probe from a runner's feet on a track whose top is at the same height) hit the shape.
    bool ContainsPoint(const Vec3& worldPoint) const;
    static constexpr float kSurfaceTolerance = 1e-4f;

protected:
    // The Bullet shape for the given world scale, centred on the shape's own frame.
    // Null when the collider has nothing to build from.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) = 0;
    // Whether a point in the shape's frame (scale applied) lies inside the built shape, deeper
    // than kSurfaceTolerance.
    virtual bool ShapeContains(const Vec3& point) const = 0;
    virtual void Describe(DebugShape& out) const = 0;
    // Shape parameters changed: rebuilt at the next step.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    bool _isTrigger = false;
    Vec3 _center{0};

    // Physics world state, owned here so it dies with the component; managed by PhysicsWorld.
    PhysicsWorld* _world = nullptr;  // set while registered
    int _index = -1;                 // slot in the world's collider list
    bool _dirty = false;             // queued for a rebuild at the next step
    RigidBody* _body = nullptr;      // body as built; cleared by the body when it leaves
    int _layer = 0;                  // entity layer as built
    TransformChain _chain;           // transforms up to the body, as last synced
    Vec3 _scale{1};                  // lossy scale as built
    uint64_t _retiredInStep = 0;     // step number in which it left the world (callbacks skip it)
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;       // static colliders and body triggers
    btTransform _local = btTransform::getIdentity();  // shape frame relative to the body
    PhysicsProxy _proxy;
};

}  // namespace wisp
