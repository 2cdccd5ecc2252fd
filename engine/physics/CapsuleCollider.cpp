/*
 * Builds a Bullet capsule along one of the three axes from radius, height and scale. CreateShape
 * stores the built radius and half segment, and ShapeContains and Describe read those instead of
 * the raw properties, so they match the last built shape. The setters store a value and report the
 * change only if it differs.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/content/Reflection.h"
#include "engine/physics/DebugShape.h"
#include "engine/physics/ShapeSizes.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>

namespace wisp {

void CapsuleCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (_height == height) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // Clamped before it is stored, because the direction later indexes vector components.
    direction = std::clamp(direction, 0, 2);
    if (_direction == direction) return;
    _direction = direction;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) {
    Vec3 s = glm::abs(scale);
    float axisScale = s[_direction];
    // Steps round to the other two axes: direction 2 gives 0 and 1.
    float sideScale = std::max(s[(_direction + 1) % 3], s[(_direction + 2) % 3]);
    _builtRadius = std::max(std::abs(_radius) * sideScale, shapes::kMinExtent);
    // The height can't be less than the two caps. Radius 0.5 with height 0.6 becomes height 1 and
    // a half segment of 0, which is a sphere.
    float height = std::max(std::abs(_height) * axisScale, 2 * _builtRadius);
    _builtHalfSegment = height * 0.5f - _builtRadius;
    // Bullet takes the distance between the cap centres, not the full height: height 2 with radius
    // 0.5 gives 1.
    float segment = 2 * _builtHalfSegment;
    switch (_direction) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(_builtRadius, segment);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(_builtRadius, segment);
        default:
            return std::make_unique<btCapsuleShape>(_builtRadius, segment);
    }
}

bool CapsuleCollider::ShapeContains(const Vec3& p) const {
    Vec3 onAxis(0);
    // The nearest point of the middle segment; a point is inside when it lies closer to this than
    // the radius.
    onAxis[_direction] = std::clamp(p[_direction], -_builtHalfSegment, _builtHalfSegment);
    Vec3 d = p - onAxis;
    float inner = _builtRadius - kSurfaceTolerance;
    // The sign is checked because squaring a negative inner radius would make it look positive.
    return inner > 0 && glm::dot(d, d) < inner * inner;
}

void CapsuleCollider::Describe(DebugShape& out) const {
    out.type = DebugShape::Type::Capsule;
    out.radius = _builtRadius;
    out.height = 2 * (_builtHalfSegment + _builtRadius);
    out.direction = _direction;
}

WISP_REGISTER(CapsuleCollider, [](auto& t) {
    t.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
})

}  // namespace wisp
