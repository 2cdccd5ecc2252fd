#pragma once
// A sphere of `radius` around `center`; under non-uniform scale the largest axis scale applies.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace wisp {

class SphereCollider : public Collider {
public:
    WISP_TYPE(SphereCollider, Collider)

    float radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
    bool ShapeContains(const Vec3& point) const override;
    void Describe(DebugShape& out) const override;

private:
    float _radius = 0.5f;
    float _builtRadius = 0.5f;
};

}  // namespace wisp
