/*
 * Builds a Bullet box from the size and the scale passed in, and keeps the resulting half extents
 * for the containment test and the debug description. SetSize only reports the change, so those
 * two go on describing the last built box until CreateShape runs again.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/Reflection.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/DebugShape.h"
#include "engine/physics/ShapeSizes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

namespace wisp {

void BoxCollider::SetSize(Vec3 size) {
    if (_size == size) return;
    _size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) {
    // abs accepts mirrored scales and negative sizes, and the minimum keeps a flat box from losing
    // its thickness.
    _halfExtents = glm::max(glm::abs(_size * scale) * 0.5f, Vec3(shapes::kMinExtent));
    auto box = std::make_unique<btBoxShape>(bt::ToBt(_halfExtents));
    // Bullet keeps the margin inside the box; a thin box needs a thinner margin.
    float smallest = std::min({_halfExtents.x, _halfExtents.y, _halfExtents.z});
    // A smallest half extent of 0.05 limits the margin to 0.01.
    box->setMargin(std::min(shapes::kMargin, smallest * 0.2f));
    return box;
}

bool BoxCollider::ShapeContains(const Vec3& p) const {
    // Points within the tolerance of the surface count as outside.
    Vec3 inner = _halfExtents - kSurfaceTolerance;
    return std::abs(p.x) < inner.x && std::abs(p.y) < inner.y && std::abs(p.z) < inner.z;
}

void BoxCollider::Describe(DebugShape& out) const {
    out.type = DebugShape::Type::Box;
    out.halfExtents = _halfExtents;
}

WISP_REGISTER(BoxCollider, [](auto& t) { t.Property("size", &BoxCollider::size, &BoxCollider::SetSize); })

}  // namespace wisp
