/*
 * Derives world placement from local values along the parent chain, caching the matrices and
 * rotation until something on that chain changes. A change takes a new stamp from a shared clock,
 * and each cache remembers the newest stamp it was computed from, so moving a parent outdates its
 * descendants without visiting them. World setters convert into the parent's space and then use
 * the local setters. The hierarchy itself lives in the entities.
 */
#include "engine/core/Transform.h"

#include "engine/core/Entity.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace wisp {
namespace {
// Starts at 1: stamp 1 stands for "never changed" in the world caches.
uint64_t g_changeClock = 1;
} // namespace

uint64_t Transform::LastChangeStamp() { return g_changeClock; }

void Transform::MarkChanged() {
    uint64_t stamp = ++g_changeClock;
    _changeStamp = stamp;
    // Ancestors receive only the subtree stamp. Their own change stamp stays, so moving a child
    // does not outdate its parent's cached matrices.
    for (Transform* t = this; t; t = t->parent()) t->_subtreeChangeStamp = stamp;
}

Transform* Transform::parent() const {
    Entity* p = entity().parent();
    return p ? &p->transform() : nullptr;
}

uint64_t Transform::ChainStamp() const {
    // Change stamps only rise, so a cached world value holds while this stays what it saw.
    // A chain never changed reads 1, which no change is ever given.
    uint64_t newest = std::max<uint64_t>(_changeStamp, 1);
    // With stamps 5 here, 9 on the parent and 3 on the root the result is 9, and values cached at
    // 9 hold until one of the three changes.
    for (Transform* t = parent(); t; t = t->parent()) newest = std::max(newest, t->_changeStamp);
    return newest;
}

Mat4 Transform::localToWorldMatrix() const {
    const uint64_t newest = ChainStamp();
    if (newest == _worldStamp) return _world;
    // Applied right to left: scale first, then rotation, then translation.
    Mat4 local = glm::translate(Mat4(1), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(Mat4(1), _localScale);
    Transform* p = parent();
    _world = p ? p->localToWorldMatrix() * local : local;
    _worldStamp = newest;
    return _world;
}

Mat4 Transform::worldToLocalMatrix() const {
    const uint64_t newest = ChainStamp();
    if (newest == _worldInverseStamp) return _worldInverse;
    // Needs a nonzero scale on every axis up the chain, as a flattened matrix has no inverse.
    _worldInverse = glm::inverse(localToWorldMatrix());
    _worldInverseStamp = newest;
    return _worldInverse;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vec3& world) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    Transform* p = parent();
    if (!p) return _localRotation;
    const uint64_t newest = ChainStamp();
    if (newest == _worldRotationStamp) return _worldRotation;
    // Normalising at each level keeps rounding errors from building up down a deep chain.
    _worldRotation = glm::normalize(p->rotation() * _localRotation);
    _worldRotationStamp = newest;
    return _worldRotation;
}

void Transform::SetRotation(const Quat& world) {
    Transform* p = parent();
    // Solves parent * local = world for the local rotation.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * _localScale : _localScale;
}

Vec3 Transform::TransformPoint(const Vec3& point) const { return Vec3(localToWorldMatrix() * Vec4(point, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& point) const { return Vec3(worldToLocalMatrix() * Vec4(point, 1)); }

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 dir = worldPoint - position();
    // Without a direction to face, the present rotation is kept.
    if (math::Normalized(dir) == Vec3(0)) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::Translate(const Vec3& delta, Space space) {
    // A Self delta is turned by the world rotation but not scaled, so its length stays in world
    // units.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat r = math::Euler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * r);
    else
        SetRotation(r * rotation());
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    entity().SetParent(p ? &p->entity() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return int(entity().children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& c = entity().children();
    return index >= 0 && index < int(c.size()) ? &c[size_t(index)]->transform() : nullptr;
}

Transform* Transform::Find(const std::string& path) const {
    Entity* e = entity().Find(path);
    return e ? &e->transform() : nullptr;
}

} // namespace wisp
