#pragma once
// A convex hull of `points` (in the entity's local frame, offset by `center`), for shapes the
// primitives do not fit. Bullet only collides convex shapes between bodies, so every mesh
// collider is convex; a collider with fewer than four points builds nothing and takes part in
// nothing.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace wisp {

class MeshCollider : public Collider {
public:
    WISP_TYPE(MeshCollider, Collider)

    const std::vector<Vec3>& points() const { return _points; }
    void SetPoints(const std::vector<Vec3>& points);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
    bool ShapeContains(const Vec3& point) const override;
    void Describe(DebugShape& out) const override;

private:
    std::vector<Vec3> _points;
    std::vector<Vec3> _builtPoints;  // scale applied
    std::vector<Vec4> _planes;       // outward normal and offset of each hull face
};

}  // namespace wisp
