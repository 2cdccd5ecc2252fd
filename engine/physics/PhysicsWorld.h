#pragma once
// The physics simulation of the running engine, on Bullet. Each fixed step (0.02 s) it syncs
// the colliders and bodies whose transforms code changed, applies the bodies' requests,
// simulates, writes the moved bodies back to their transforms and then calls the trigger and
// collision callbacks of the step: exits first, then entries, each sorted by the two colliders'
// instance ids; a collider disabled by a callback takes part in nothing more that step.
//
// Write-backs move the subtrees of the bodies they move; bodies nested below them follow at once.
//
// PhysicsWorld::Get() adds the system to the running engine on first use; game code never sets
// it up. Layer collisions come from content/settings/physics.json and SetLayerCollision.
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/DebugShape.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/QueryOptions.h"
#include "engine/physics/RaycastHit.h"

#include <LinearMath/btTransform.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class btBroadphaseInterface;
struct btCollisionAlgorithmCreateFunc;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace wisp {

class Component;
class Collider;
class Engine;
class Entity;
class RigidBody;

class PhysicsWorld : public EngineSystem {
public:
    static constexpr float kGravity = -9.81f;

    PhysicsWorld();
    ~PhysicsWorld() override;

    // The running engine's world, added on first use.
    static PhysicsWorld& Get();
    // The running engine's world, or null when nothing has made one (never creates it).
    static PhysicsWorld* Find();
    // The nearest enabled RigidBody on the entity or above it.
    static RigidBody* FindBodyFor(const Entity& entity);

    void FixedStep(float dt) override;

    Vec3 gravity() const { return {0, kGravity, 0}; }

    // Layer collisions. Changes apply at the next step.
    bool GetLayerCollision(int a, int b) const { return _matrix.Meets(a, b); }
    void SetLayerCollision(int a, int b, bool collide);
    // Applies a settings document (see CollisionMatrix) on top of the current matrix.
    void ApplySettings(const nlohmann::json& settings, const std::string& origin);

    // Queries (see Physics.h).
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask, RaycastHit* hit,
                 const QueryOptions& options);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                                       const QueryOptions& options);
    // Fills `results` (cleared first) reusing its storage and the world's own.
    void OverlapSphere(const Vec3& centre, float radius, uint32_t mask, const QueryOptions& options,
                       std::vector<Ref<Collider>>& results);

    // One entry per collider that takes part, with its shape in world space.
    std::vector<DebugShape> DebugShapes();

private:
    friend class Collider;
    friend class RigidBody;

    void Register(Collider& c);
    void Unregister(Collider& c);
    void MarkDirty(Collider& c);
    void Register(RigidBody& b);
    void Unregister(RigidBody& b);
    void MarkDirty(RigidBody& b);
    void Queue(RigidBody& b);

    // Step stages.
    void SyncTransforms();
    // Brings the bodies and colliders of a subtree in line with transforms changed by code.
    void SyncChanged(Entity& e, bool moved);
    void SyncBody(RigidBody& b);
    // Keeps the list of bodies below another body up to date.
    void UpdateNesting(RigidBody& b);
    // Bodies below a body the step moved go where their transforms now are.
    void FollowMovedParents();
    void SyncCollider(Collider& c);
    void FlushStructure();
    void ApplyRequests(float dt);
    void WriteBack(float dt);
    void Dispatch();

    void RebuildCollider(Collider& c);
    void RebuildBody(RigidBody& b);
    void RemoveObject(Collider& c);
    // Takes a body out of the Bullet world and drops its compound, keeping its velocities.
    void TakeOut(RigidBody& b);
    void ApplySettingsTo(RigidBody& b);
    void Teleport(RigidBody& b, const btTransform& pose);
    // Takes a moved body's pose and velocities from Bullet to its transform.
    void WriteBody(RigidBody& b);
    // Wakes a body and restarts its rest; awake kinematic bodies are written back until they
    // sleep again.
    void Wake(RigidBody& b);
    // At rest and asleep until touched, pushed or moved (RigidBody::Sleep).
    void PutToSleep(RigidBody& b);
    // Puts the body's triggers where the body is; `refreshBounds` also updates their bounds
    // now, which the step does itself for everything awake.
    void PlaceTriggers(RigidBody& b, const btTransform& pose, bool refreshBounds);
    void MoveStatic(Collider& c);
    // Wakes every body whose bounds meet the object's, kinematic ones included.
    void WakeBodiesNear(const btCollisionObject& object);
    // How far a dynamic body gets of `delta` before static or kinematic solids stop it, sliding
    // along what it meets.
    Vec3 SweptMove(const RigidBody& b, const btTransform& pose, Vec3 delta);
    void Forget(const Collider& c);
    void Forget(const RigidBody& b);
    void MarkPhysicsBelow(const Entity& e);
    // The nearest body on the entity or above it that this world has registered.
    RigidBody* BodyFor(const Entity& entity) const;
    bool Sweep(const RigidBody& b, const btTransform& pose, const Vec3& delta, float& fraction, Vec3& normal);

    // Where the shape of a collider is in the Bullet world.
    btTransform ShapeWorldTransform(const Collider& c) const;
    // Where the shape of a collider is by its entity's transform.
    static btTransform ShapeFrameFromTransform(const Collider& c);
    bool Participates(const Collider& c) const;
    // Whether code moved the body's transform since the world last synced it.
    bool MovedByCode(const RigidBody& b) const;
    template <class Call>
    void Deliver(const Ref<Collider>& receiver, const Ref<Collider>& other, Call&& call);
    void CastRay(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                 const QueryOptions& options, bool all, std::vector<RaycastHit>& hits);
    // Colliders containing the point, by instance id.
    void AddStartInside(const Vec3& point, uint32_t mask, const QueryOptions& options, std::vector<Collider*>& out);

    CollisionMatrix _matrix;
    PairFilter _filter{_matrix};
    ContactTracker _contacts;
    std::unique_ptr<btCollisionConfiguration> _configuration;
    // The dispatcher holds these: they go after it.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> _sphereBox, _boxSphere;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;  // last: goes first

    std::vector<Collider*> _colliders;  // registered
    std::vector<RigidBody*> _bodies;    // registered
    // Entities holding registered bodies or colliders, with how many: the only ones whose
    // moves the world mirrors, so the rest are passed over without looking at their components.
    // What each entity with physics holds: its registered colliders and body (the per-step
    // sync and body lookups read these instead of searching components).
    struct PhysicalEntity {
        RigidBody* body = nullptr;
        std::vector<Collider*> colliders;
    };
    std::unordered_map<const Entity*, PhysicalEntity> _physicalEntities;
    // The physical entities and all their ancestors: the sync walk leaves other subtrees out.
    // May also hold entities that are gone or no longer have physics below; rebuilt whenever
    // anything changes parent.
    std::unordered_set<const Entity*> _physicsBelow;
    uint64_t _physicsBelowAt = 0;  // the engine's reparenting count it was built at
    Engine* _engine = nullptr;          // whose scene the world mirrors
    uint64_t _syncedStamp = 0;          // transform changes up to this stamp are in the world
    std::vector<Collider*> _dirtyColliders;
    std::vector<RigidBody*> _dirtyBodies;
    std::vector<RigidBody*> _queued;
    std::vector<RigidBody*> _awakeKinematic;
    std::vector<RigidBody*> _nestedBodies;
    std::vector<ContactTracker::Event> _events;
    std::vector<Ref<Component>> _deliverTargets;  // reused by Deliver
    std::vector<Collider*> _overlapFound;         // reused by OverlapSphere
    std::vector<std::pair<float, Collider*>> _overlapOrdered;
    uint64_t _stepCount = 0;
    bool _dispatching = false;
};

}  // namespace wisp
