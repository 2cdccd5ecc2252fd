/*
 * Builds a Bullet sphere from the radius and scale, and keeps the resulting radius so that
 * containment tests and debug drawing match the built shape, not a newer setting.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/content/Reflection.h"
#include "engine/physics/DebugShape.h"
#include "engine/physics/ShapeSizes.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

namespace wisp {

void SphereCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) {
    Vec3 s = glm::abs(scale);
    // Radius 0.5 under scale (1, -3, 2) gives 1.5; absolute values allow mirrored scales.
    _builtRadius = std::max(std::abs(_radius) * std::max({s.x, s.y, s.z}), shapes::kMinExtent);
    return std::make_unique<btSphereShape>(_builtRadius);
}

bool SphereCollider::ShapeContains(const Vec3& p) const {
    // Points within the tolerance of the surface count as outside. A negative `inner` must fail
    // before squaring hides its sign.
    float inner = _builtRadius - kSurfaceTolerance;
    return inner > 0 && glm::dot(p, p) < inner * inner;
}

void SphereCollider::Describe(DebugShape& out) const {
    out.type = DebugShape::Type::Sphere;
    out.radius = _builtRadius;
}

WISP_REGISTER(SphereCollider,
              [](auto& t) { t.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius); })

}  // namespace wisp
