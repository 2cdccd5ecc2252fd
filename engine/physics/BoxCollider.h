#pragma once
// A box of `size` (edge lengths in the entity's local frame), centred on `center`.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace wisp {

class BoxCollider : public Collider {
public:
    WISP_TYPE(BoxCollider, Collider)

    Vec3 size() const { return _size; }
    void SetSize(Vec3 size);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
    bool ShapeContains(const Vec3& point) const override;
    void Describe(DebugShape& out) const override;

private:
    Vec3 _size{1};
    Vec3 _halfExtents{0.5f};  // as built, scale applied
};

}  // namespace wisp
