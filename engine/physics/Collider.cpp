/*
 * Ties a collider to the physics world: enabling registers it, while disabling or destroying it
 * unregisters it if it has a world. Property changes mark it dirty there, and without a world they
 * are just stored.
 */
#include "engine/physics/Collider.h"

#include "engine/content/Reflection.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <btBulletCollisionCommon.h>

namespace wisp {

Collider::Collider() = default;

Collider::~Collider() {
    if (_world) _world->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
    if (_center == center) return;
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_world) _world->MarkDirty(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    // The stored body counts only while the collider is registered and not dirty; otherwise the
    // body is looked up from the entity.
    if (_world && !_dirty) return _body;
    return PhysicsWorld::FindBodyFor(entity());
}

bool Collider::ContainsPoint(const Vec3& worldPoint) const {
    if (!_world || !_shape) return false;
    btTransform t = _world->ShapeWorldTransform(*this);
    // The inverse transform takes the point into the shape's own frame, where the subclasses
    // compare it with their built sizes.
    return ShapeContains(bt::ToGlm(t.invXform(bt::ToBt(worldPoint))));
}

void Collider::OnEnable() { PhysicsWorld::Get().Register(*this); }
void Collider::OnDisable() {
    if (_world) _world->Unregister(*this);
}
void Collider::OnDestroy() {
    if (_world) _world->Unregister(*this);
}

WISP_REGISTER(Collider, [](auto& t) {
    t.Property("isTrigger", &Collider::isTrigger, &Collider::SetTrigger)
        .Property("center", &Collider::center, &Collider::SetCenter);
})

}  // namespace wisp
