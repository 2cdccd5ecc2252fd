/*
 * Builds a convex hull from the scaled points and keeps its face planes for inside tests.
 * CreateShape fills _builtPoints and _planes, which ShapeContains and Describe then read, so both
 * answer for the last built shape and not for points set since.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/content/Reflection.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/DebugShape.h"
#include "engine/physics/ShapeSizes.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

namespace wisp {

void MeshCollider::SetPoints(const std::vector<Vec3>& points) {
    _points = points;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) {
    _builtPoints.clear();
    _planes.clear();
    // The caches are already cleared here, so after a failed build ShapeContains returns false for
    // any point.
    if (_points.size() < 4) {
        Log::Warning("MeshCollider on '" + name() + "' needs at least four points; it takes part in nothing");
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& p : _points) {
        _builtPoints.push_back(p * scale);
        // Passing false puts off the bounds update, which then runs once after the loop instead of
        // once per point.
        hull->addPoint(bt::ToBt(_builtPoints.back()), false);
    }
    hull->recalcLocalAabb();
    hull->setMargin(shapes::kHullMargin);
    // The faces also tell whether a point is inside (queries skip the collider they start in).
    if (!hull->initializePolyhedralFeatures() || !hull->getConvexPolyhedron()) {
        Log::Warning("MeshCollider on '" + name() + "': the points span no volume; it takes part in nothing");
        _builtPoints.clear();
        return nullptr;
    }
    const btAlignedObjectArray<btFace>& faces = hull->getConvexPolyhedron()->m_faces;
    for (int i = 0; i < faces.size(); ++i)
        _planes.emplace_back(faces[i].m_plane[0], faces[i].m_plane[1], faces[i].m_plane[2], faces[i].m_plane[3]);
    return hull;
}

// The left side is the signed distance from a face, positive outside. For a top face with normal
// (0, 1, 0) and w = -1, a point at y = 0.5 gives -0.5 and passes, while y = 1 gives 0 and counts
// as outside.
bool MeshCollider::ShapeContains(const Vec3& p) const {
    if (_planes.empty()) return false;
    for (const Vec4& plane : _planes)
        if (glm::dot(Vec3(plane), p) + plane.w > -kSurfaceTolerance) return false;
    return true;
}

void MeshCollider::Describe(DebugShape& out) const {
    out.type = DebugShape::Type::ConvexHull;
    out.points = _builtPoints;
}

WISP_REGISTER(MeshCollider, [](auto& t) { t.Property("points", &MeshCollider::points, &MeshCollider::SetPoints); })

}  // namespace wisp
