#pragma once
// A capsule around `center`: `height` end to end (caps included) along `direction`
// (0 = x, 1 = y, 2 = z), of `radius`. The axis scale stretches the height, the larger of the
// other two scales the radius.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace wisp {

class CapsuleCollider : public Collider {
public:
    WISP_TYPE(CapsuleCollider, Collider)

    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);
    int direction() const { return _direction; }
    void SetDirection(int direction);  // clamped to 0..2

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
    bool ShapeContains(const Vec3& point) const override;
    void Describe(DebugShape& out) const override;

private:
    float _radius = 0.5f;
    float _height = 2;
    int _direction = 1;
    float _builtRadius = 0.5f;
    float _builtHalfSegment = 0.5f;  // half the distance between the cap centres
};

}  // namespace wisp
