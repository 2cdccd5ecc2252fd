/*
 * Filters pairs at two levels: needBroadphaseCollision judges whole objects by layer bits and
 * proxy, and ChildShapesMeet judges the shapes inside compounds by layer. The second is reached
 * through Bullet's global callbacks, so it reads the matrix that Use last stored in g_matrix.
 */
#include "engine/physics/PairFilter.h"

#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsProxy.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

namespace wisp {
namespace {
// Bullet's compound callbacks are plain function pointers without context.
const CollisionMatrix* g_matrix = nullptr;

const PhysicsProxy* ProxyOf(const btBroadphaseProxy* p) {
    return static_cast<const PhysicsProxy*>(static_cast<const btCollisionObject*>(p->m_clientObject)->getUserPointer());
}
} // namespace

PairFilter::~PairFilter() {
    // Cleared only if it is still this filter's matrix, so destroying one filter leaves another's
    // in force.
    if (g_matrix == &_matrix) g_matrix = nullptr;
}

void PairFilter::Use() const {
    g_matrix = &_matrix;
    gCompoundChildShapePairCallback = &ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
        return false;
    const PhysicsProxy* a = ProxyOf(proxy0);
    const PhysicsProxy* b = ProxyOf(proxy1);
    if (!a || !b) return true; // not an engine object (a query's probe)
    if (a->body && a->body == b->body) return false;
    // A body without solid shapes is dropped here; its triggers have objects of their own.
    if ((a->kind == PhysicsProxy::Kind::Body && !a->solid) || (b->kind == PhysicsProxy::Kind::Body && !b->solid))
        return false;
    // Tested before the dynamic rule, so a kinematic body still meets a static trigger.
    if (a->trigger || b->trigger) return a->body || b->body;
    return a->dynamic || b->dynamic;
}

bool PairFilter::ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    int la = a->getUserIndex(), lb = b->getUserIndex();
    // A negative index means that the shape carries no layer, and such a shape is let through.
    if (la < 0 || lb < 0 || !g_matrix) return true;
    return g_matrix->Meets(la, lb);
}

} // namespace wisp
