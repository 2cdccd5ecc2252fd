#pragma once
// Decides which Bullet objects may touch. Bullet's own filter drops every pair of two static or
// kinematic objects, so a kinematic runner would never meet a static trigger; this one follows
// the engine's rules instead:
// - the layers must meet (group and mask bits of the broadphase proxies);
// - the colliders of one body never meet each other;
// - a pair with a trigger needs a rigid body on at least one side;
// - a solid pair needs a dynamic body on at least one side (kinematic bodies pass through).
// The colliders inside one body's compound have their own layers; Bullet's compound child
// callbacks check those per child shape (shapes carry their layer as user index).
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

class btCollisionShape;

namespace wisp {

class CollisionMatrix;

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const CollisionMatrix& matrix) : _matrix(matrix) {}
    ~PairFilter() override;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    // Points Bullet's process-wide compound callbacks at this filter's matrix; called before
    // the world steps or answers a query.
    void Use() const;

private:
    static bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b);
    const CollisionMatrix& _matrix;
};

} // namespace wisp
