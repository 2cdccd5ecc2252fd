/*
 * Keeps a Bullet world in step with the engine's colliders and rigid bodies, advances it, and
 * returns poses and contact events. Registration and changes only mark components dirty;
 * FlushStructure later turns the marked ones into Bullet objects, with a body's solids forming its
 * shape and other colliders getting objects of their own. Each fixed step syncs transforms in,
 * flushes, applies queued requests, simulates, writes poses back and dispatches events, and each
 * stage relies on the one before. Bullet holds plain pointers to shapes and objects owned here, so
 * things leave its world before they are freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/content/ContentJson.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/NearPairs.h"
#include "engine/physics/RigidBody.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <fstream>

namespace wisp {
namespace {

// A kinematic body left alone this long sleeps, as Bullet does with resting dynamic ones.
constexpr float kKinematicSleepDelay = 2.0f;

// Bullet's world, sparing sleeping bodies the motion forecast it makes for every dynamic body at
// every step: asleep, a body stands still, and it is integrated afresh once an island wakes it.
// A level holds dozens of loose pieces asleep.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            // Damping goes first, so the forecast pose is made from the damped velocity.
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

// One bit per layer: layer 5 becomes 32. The layer must lie between 0 and 31.
int LayerGroup(int layer) { return int(1u << layer); }

// Takes out every entry equal to the pointer and keeps the others in order. An item that is not in
// the list changes nothing, and the cost grows with the list's length.
template <class T>
void Erase(std::vector<T*>& list, const T* item) {
    std::erase(list, item);
}

}  // namespace

// ---- set-up -----------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _engine(Engine::Current()) {
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _dispatcher->setNearCallback(&ProcessNearPair);
    // Spheres (every runner) meet boxes (the track, rails, props) through Bullet's analytic
    // sphere-box test: a tenth of the cost of its general convex one, which the default
    // configuration picks for the pair.
    _sphereBox = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    _boxSphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    // Tells the algorithm that the box is the first object of the pair. The dispatcher looks pairs
    // up by ordered type, so each order needs an entry.
    _boxSphere->m_swapped = true;
    // The dispatcher keeps just the pointers, so both creators have to live as long as it may use
    // them.
    _dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, _sphereBox.get());
    _dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, _boxSphere.get());
    // Closest-point queries have a table of their own, apart from the one for contacts.
    _dispatcher->registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, _sphereBox.get());
    _dispatcher->registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, _boxSphere.get());
    {
        // Bounds stretched ahead of a moving body: a runner's leaves its box every few steps
        // instead of every step, and each time costs a tree update and a search for new pairs.
        auto broadphase = std::make_unique<btDbvtBroadphase>();
        broadphase->m_prediction = 1;
        _broadphase = std::move(broadphase);
    }
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<DynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _configuration.get());
    _world->setGravity(bt::ToBt(gravity()));
    _world->getPairCache()->setOverlapFilterCallback(&_filter);
    // Static colliders only move when code moves them; the world updates their bounds then.
    _world->setForceUpdateAllAabbs(false);

    std::filesystem::path file = Resources::Root() / "settings" / "physics.json";
    std::error_code ec;
    // With the error_code overload a lookup that fails does not throw; the file then counts as
    // missing.
    if (!std::filesystem::exists(file, ec)) {
        Log::Warning("Physics settings not found at " + file.string() + "; every layer meets every other");
        return;
    }
    nlohmann::json settings;
    std::string error;
    if (ReadContentJson(file, settings, error))
        ApplySettings(settings, file.string());
    else
        Log::Error(error);
}

// Each Unregister takes its component off the list, and that is what ends the loops.
PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world drop their Bullet objects and forget it.
    while (!_bodies.empty()) Unregister(*_bodies.back());
    while (!_colliders.empty()) Unregister(*_colliders.back());
}

// Makes the world on first use and gives it to the engine, which owns it from then on. Find only
// looks.
PhysicsWorld& PhysicsWorld::Get() {
    Engine& engine = Engine::Get();
    if (PhysicsWorld* world = engine.GetSystem<PhysicsWorld>()) return *world;
    return *engine.AddSystem(std::make_unique<PhysicsWorld>());
}

// Returns null when there is no engine or no world yet, and never creates one, so it suits code
// that must not bring a world into being.
PhysicsWorld* PhysicsWorld::Find() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
}

RigidBody* PhysicsWorld::FindBodyFor(const Entity& entity) {
    // An enabled body is one its world has registered.
    PhysicsWorld* world = Find();
    return world ? world->BodyFor(entity) : nullptr;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    // An unchanged setting returns here, because a change rebuilds every collider.
    if (_matrix.Meets(a, b) == collide) return;
    _matrix.Set(a, b, collide);
    // Bullet takes an object's group and mask when it is added, so a new matrix reaches existing
    // objects only by rebuilding them. The flush then marks the bodies of these colliders too.
    for (Collider* c : _colliders) MarkDirty(*c);
}

void PhysicsWorld::ApplySettings(const nlohmann::json& settings, const std::string& origin) {
    _matrix.Apply(settings, origin);
    for (Collider* c : _colliders) MarkDirty(*c);
}

// ---- registration -----------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    // A second registration does nothing, so the lists hold each collider once.
    if (c._world) return;
    c._world = this;
    _physicalEntities[&c.entity()].colliders.push_back(&c);
    MarkPhysicsBelow(c.entity());
    // The collider remembers its slot, which lets Unregister remove it without a search.
    c._index = int(_colliders.size());
    _colliders.push_back(&c);
    MarkDirty(c);
}

void PhysicsWorld::MarkDirty(Collider& c) {
    // The flag keeps a component from entering the dirty list twice, however many changes it sees
    // before the next flush.
    if (c._dirty) return;
    c._dirty = true;
    _dirtyColliders.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c._world != this) return;
    // The object goes first, as it points at the collider's shape and proxy.
    RemoveObject(c);
    if (RigidBody* body = c._body) {
        // The body's compound may hold this collider's shape: take the body out until rebuilt.
        TakeOut(*body);
        Erase(body->_colliders, &c);
        Erase(body->_solids, &c);
        Erase(body->_triggers, &c);
        MarkDirty(*body);
        c._body = nullptr;
    }
    if (c._dirty) Erase(_dirtyColliders, &c);
    c._dirty = false;
    // The last collider moves into the freed slot and learns its new index: removing slot 1 of 5
    // puts the one from slot 4 there. If this collider is itself the last, it is assigned to
    // itself, which is why its index is cleared only afterwards.
    _colliders[size_t(c._index)] = _colliders.back();
    _colliders[size_t(c._index)]->_index = c._index;
    _colliders.pop_back();
    c._index = -1;
    _contacts.Forget(c);
    c._shape.reset();
    // Participates reads this stamp: a collider that leaves during dispatch gets no more events in
    // that step, even if it is registered again at once.
    c._retiredInStep = _stepCount;
    c._world = nullptr;
    Forget(c);
}

void PhysicsWorld::Register(RigidBody& b) {
    if (b._world) return;
    b._world = this;
    // The first body registered on an entity speaks for it. A further one only takes over when
    // Forget removes the first.
    if (PhysicalEntity& entry = _physicalEntities[&b.entity()]; !entry.body) entry.body = &b;
    MarkPhysicsBelow(b.entity());
    b._index = int(_bodies.size());
    _bodies.push_back(&b);
    MarkDirty(b);
    // Queued as well as dirty, so that requests the body may already hold are taken up by the next
    // step.
    Queue(b);
    // Colliders below it may belong to it now.
    for (Collider* c : b.entity().GetComponentsInChildren<Collider>())
        if (c->_world == this) MarkDirty(*c);
}

void PhysicsWorld::MarkDirty(RigidBody& b) {
    if (b._dirty) return;
    b._dirty = true;
    _dirtyBodies.push_back(&b);
}

void PhysicsWorld::Queue(RigidBody& b) {
    if (b._queued) return;
    b._queued = true;
    _queued.push_back(&b);
}

void PhysicsWorld::Unregister(RigidBody& b) {
    if (b._world != this) return;
    // The colliders stay registered without this body. Marked dirty, they are given to the next
    // body above them, or become static, at the next flush.
    for (Collider* c : b._colliders) {
        RemoveObject(*c);  // a trigger's object points at this body
        c->_body = nullptr;
        MarkDirty(*c);
    }
    b._colliders.clear();
    b._solids.clear();
    b._triggers.clear();
    TakeOut(b);
    // Told while the pointer still names a live object, before the rigid body is freed.
    _contacts.Release(b._rb.get());
    b._rb.reset();
    // These lists hold plain pointers, and the flags say which of them the body is in. Missing one
    // would leave a dangling entry for the next step to follow.
    if (b._dirty) Erase(_dirtyBodies, &b);
    if (b._queued) Erase(_queued, &b);
    if (b._awake) Erase(_awakeKinematic, &b);
    if (b._nested) Erase(_nestedBodies, &b);
    b._awake = b._nested = false;
    b._dirty = b._queued = false;
    _bodies[size_t(b._index)] = _bodies.back();
    _bodies[size_t(b._index)]->_index = b._index;
    _bodies.pop_back();
    b._index = -1;
    b._world = nullptr;
    Forget(b);
}

// Stopping early is right only while the hierarchy keeps its shape, so SyncTransforms rebuilds the
// set after a re-parenting. Entities that lose their physics also stay marked until such a
// rebuild.
void PhysicsWorld::MarkPhysicsBelow(const Entity& e) {
    // Ancestors of an entity already marked are marked too.
    for (const Entity* p = &e; p && _physicsBelow.insert(p).second;) p = p->parent();
}

void PhysicsWorld::Forget(const Collider& c) {
    auto it = _physicalEntities.find(&c.entity());
    if (it == _physicalEntities.end()) return;
    Erase(it->second.colliders, &c);
    // The entry goes only when neither a body nor a collider is left, as its key is the entity's
    // address.
    if (!it->second.body && it->second.colliders.empty()) _physicalEntities.erase(it);
}

void PhysicsWorld::Forget(const RigidBody& b) {
    auto it = _physicalEntities.find(&b.entity());
    // A body that was not the one speaking for its entity leaves nothing to replace.
    if (it == _physicalEntities.end() || it->second.body != &b) return;
    // Another registered body on the same entity, if any, takes its place.
    it->second.body = nullptr;
    for (const auto& component : b.entity().components())
        if (auto* other = dynamic_cast<RigidBody*>(component.get()); other && other != &b && other->_world == this) {
            it->second.body = other;
            break;
        }
    if (!it->second.body && it->second.colliders.empty()) _physicalEntities.erase(it);
}

// The search starts at the entity itself and climbs, so the nearest body wins over one higher up.
RigidBody* PhysicsWorld::BodyFor(const Entity& entity) const {
    for (const Entity* e = &entity; e; e = e->parent())
        if (auto it = _physicalEntities.find(e); it != _physicalEntities.end() && it->second.body) return it->second.body;
    return nullptr;
}

// ---- building Bullet objects ------------------------------------------------

btTransform PhysicsWorld::ShapeFrameFromTransform(const Collider& c) {
    const Transform& t = c.transform();
    Quat rotation = t.rotation();
    // Scale is applied to the centre offset here and to the shape when it is built; the Bullet
    // transform itself carries none. An unrotated collider at (5, 0, 0) with centre (0, 1, 0) and
    // scale 2 gets its origin at (5, 2, 0).
    return bt::ToBt(t.position() + rotation * (c._center * t.lossyScale()), rotation);
}

btTransform PhysicsWorld::ShapeWorldTransform(const Collider& c) const {
    // Bullet's pose comes first where there is one: the collider's own object, then its body's
    // pose with the local offset. The entity's transform serves for a collider that has neither in
    // the world.
    if (c._object) return c._object->getWorldTransform();
    if (c._body && c._body->_rb && c._body->_rb->isInWorld()) return c._body->_rb->getWorldTransform() * c._local;
    return ShapeFrameFromTransform(c);
}

void PhysicsWorld::RemoveObject(Collider& c) {
    if (!c._object) return;
    // The contact tracker and Bullet's world both have to let go before the object is freed.
    _contacts.Release(c._object.get());
    _world->removeCollisionObject(c._object.get());
    c._object.reset();
}

// The rigid body itself is kept for reuse. Its shape pointer may be stale from here on, so it must
// not return to the world until RebuildBody has set a new shape.
void PhysicsWorld::TakeOut(RigidBody& b) {
    if (!b._rb) return;
    if (b._rb->isInWorld()) _world->removeRigidBody(b._rb.get());
    b._ownShape.reset();
}

void PhysicsWorld::FlushStructure() {
    // Queries call this every time, so the usual case of no changes has to cost next to nothing.
    if (_dirtyColliders.empty() && _dirtyBodies.empty()) return;
    // A collider's role depends on the body it belongs to.
    for (Collider* c : _dirtyColliders) {
        // Membership is settled for all dirty colliders before anything is taken out or rebuilt.
        // Both the body a collider leaves and the one it joins are marked, since the shape of each
        // may change.
        RigidBody* body = BodyFor(c->entity());
        if (body != c->_body) {
            if (c->_body) {
                Erase(c->_body->_colliders, c);
                MarkDirty(*c->_body);
            }
            c->_body = body;
            if (body) body->_colliders.push_back(c);
        }
        if (body) MarkDirty(*body);
    }
    // Bodies let go of the shapes about to be rebuilt.
    for (RigidBody* b : _dirtyBodies) TakeOut(*b);
    // Colliders come before bodies, because RebuildBody reads their new shapes, layers and local
    // poses.
    for (Collider* c : _dirtyColliders) RebuildCollider(*c);
    _dirtyColliders.clear();
    for (RigidBody* b : _dirtyBodies) RebuildBody(*b);
    _dirtyBodies.clear();
}

void PhysicsWorld::RebuildCollider(Collider& c) {
    RemoveObject(c);
    c._dirty = false;
    const Entity& e = c.entity();
    RigidBody* body = c._body;
    c._layer = e.layer();
    // Records the poses from the collider up to its body, or up to the root without one, for
    // SyncCollider to compare against later.
    c._chain.Record(e, body ? &body->entity() : nullptr);
    c._scale = e.transform().lossyScale();
    c._shape = c.CreateShape(c._scale);
    // Without a shape the collider stays registered but has no presence in Bullet.
    if (!c._shape) return;
    c._shape->setUserPointer(&c);
    c._shape->setUserIndex(c._layer);

    btTransform bodyPose = btTransform::getIdentity();
    if (!body) {
        c._local.setIdentity();
    } else if (&body->entity() == &e) {
        // On the body's own entity only the scaled centre offset separates the two frames; there
        // is no rotation between them.
        c._local = btTransform(btQuaternion::getIdentity(), bt::ToBt(c._center * c._scale));
    } else {
        const Transform& bodyTransform = body->transform();
        bodyPose = bt::ToBt(bodyTransform.position(), bodyTransform.rotation());
        // Below the body, the local pose is the collider's world frame seen from the body's.
        c._local = bodyPose.inverseTimes(ShapeFrameFromTransform(c));
    }
    if (body && !c._isTrigger) return;  // a solid part of the body's compound

    c._proxy = PhysicsProxy{};
    c._proxy.collider = &c;
    c._proxy.body = body;
    c._proxy.trigger = c._isTrigger;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c._shape.get());
    object->setUserPointer(&c._proxy);
    // A trigger is still detected by Bullet, but pushes nothing.
    int flags = c._isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (body) {
        // Follows its body; never sleeps, or it would stop meeting static triggers.
        c._proxy.kind = PhysicsProxy::Kind::BodyTrigger;
        const Transform& bodyTransform = body->transform();
        // The body's pose was worked out above only for colliders on an entity below it; one on
        // the same entity gets it here.
        if (&body->entity() == &e) bodyPose = bt::ToBt(bodyTransform.position(), bodyTransform.rotation());
        object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        object->setActivationState(DISABLE_DEACTIVATION);
        object->setWorldTransform(bodyPose * c._local);
    } else {
        c._proxy.kind = PhysicsProxy::Kind::Static;
        object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        // Static objects start asleep, and Bullet passes over pairs in which both sides sleep.
        // That is why the bodies nearby are woken once the object is in.
        object->setActivationState(ISLAND_SLEEPING);
        object->setWorldTransform(ShapeFrameFromTransform(c));
    }
    _world->addCollisionObject(object.get(), LayerGroup(c._layer), int(_matrix.Row(c._layer)));
    c._object = std::move(object);
    if (!body) WakeBodiesNear(*c._object);  // resting bodies it appeared around meet it
}

void PhysicsWorld::RebuildBody(RigidBody& b) {
    b._dirty = false;
    // Registration order can vary, and a fixed order by id gives the compound the same layout each
    // time.
    std::sort(b._colliders.begin(), b._colliders.end(),
              [](const Collider* x, const Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
    b._solids.clear();
    b._triggers.clear();
    for (Collider* c : b._colliders)
        if (c->_shape) (c->_isTrigger ? b._triggers : b._solids).push_back(c);

    const Transform& t = b.transform();
    btTransform pose = bt::ToBt(t.position(), t.rotation());
    b._chain.Record(b.entity(), nullptr);
    b._layer = b.entity().layer();
    b._scale = t.lossyScale();
    b._pose = pose;

    btCollisionShape* shape = nullptr;
    b._ownShape.reset();
    // A lone solid centred on the body's own entity has an identity local pose, so its shape can
    // serve directly. Any offset needs a compound to carry it.
    if (b._solids.size() == 1 && &b._solids[0]->entity() == &b.entity() && b._solids[0]->_center == Vec3(0)) {
        shape = b._solids[0]->_shape.get();
    } else if (b._solids.empty()) {
        // A body without solids still has to move and carry its triggers, and Bullet needs some
        // shape for it.
        b._ownShape = std::make_unique<btEmptyShape>();
        shape = b._ownShape.get();
    } else {
        // The first argument asks for a bounds tree over the children: four solids are tested one
        // by one, five get the tree.
        auto compound = std::make_unique<btCompoundShape>(b._solids.size() > 4, int(b._solids.size()));
        // Children go in by the order of the solids list, so a child index from Bullet is also an
        // index into that list.
        for (Collider* c : b._solids) compound->addChildShape(c->_local, c->_shape.get());
        shape = compound.get();
        b._ownShape = std::move(compound);
    }

    bool kinematic = b._isKinematic;
    if (!b._rb) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        b._rb = std::make_unique<btRigidBody>(info);
        // The pointer stays good through later rebuilds, because the proxy is overwritten in place
        // and never moved.
        b._rb->setUserPointer(&b._proxy);
    } else {
        b._rb->setCollisionShape(shape);
    }
    btRigidBody& rb = *b._rb;
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    // Keeps Bullet from giving the body the world's gravity when it is added; each body's own is
    // set below.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from the change since this pose. Left at the
    // old one, a rebuild elsewhere would look like a very fast move.
    rb.setInterpolationWorldTransform(pose);

    b._proxy = PhysicsProxy{};
    b._proxy.kind = PhysicsProxy::Kind::Body;
    b._proxy.body = &b;
    b._proxy.solids = &b._solids;
    b._proxy.dynamic = !kinematic;
    b._proxy.solid = !b._solids.empty();
    // The group joins the layers of all solids and the mask the layers that any of them meets. A
    // body without solids gets 0 for both.
    uint32_t group = 0, mask = 0;
    for (const Collider* c : b._solids) {
        group |= 1u << c->_layer;
        mask |= _matrix.Row(c->_layer);
    }
    // Remembers which kind the Bullet body was built as. The setting on the component can change
    // before the next rebuild, so the code that handles the Bullet body goes by this flag.
    b._builtKinematic = kinematic;
    UpdateNesting(b);
    // Bullet looks after the sleep of dynamic bodies, so one that has just become dynamic leaves
    // the list kept here.
    if (!kinematic && b._awake) {
        Erase(_awakeKinematic, &b);
        b._awake = false;
    }
    // The mass has to be set before the body is added: Bullet sorts bodies into static and
    // non-static at that moment, and WriteBack reads its non-static list.
    ApplySettingsTo(b);
    _world->addRigidBody(&rb, int(group), int(mask));
    // Set after the mass, because Bullet turns the acceleration into a force through the mass it
    // holds at the time.
    rb.setGravity(b._useGravity && !kinematic ? bt::ToBt(gravity()) : btVector3(0, 0, 0));
    if (!kinematic) {
        // A rebuild carries the motion on from the component's copy of the velocity, minus any
        // frozen axes.
        rb.setLinearVelocity(bt::ToBt(b._velocity * b.LinearFactor()));
        rb.setAngularVelocity(bt::ToBt(b._angularVelocity * b.AngularFactor()));
    }
    Wake(b);
    PlaceTriggers(b, pose, false);
}

void PhysicsWorld::ApplySettingsTo(RigidBody& b) {
    btRigidBody& rb = *b._rb;
    bool kinematic = b._builtKinematic;
    btVector3 inertia(0, 0, 0);
    float mass = kinematic ? 0.0f : b._mass;
    if (mass > 0) {
        // An empty shape has no inertia to compute, so the mass stands in on each axis: a mass of
        // 2 gives (2, 2, 2).
        if (b._solids.empty())
            inertia.setValue(mass, mass, mass);
        else
            rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    // Massless, Bullet also marks a kinematic body static: it then stays out of Bullet's own
    // sleep bookkeeping, and the world puts it to sleep itself once nothing moves it.
    rb.setMassProps(mass, inertia);
    rb.updateInertiaTensor();
    rb.setLinearFactor(bt::ToBt(b.LinearFactor()));
    rb.setAngularFactor(bt::ToBt(b.AngularFactor()));
    // A body that cannot turn (a runner) never spins, and the gyroscopic step of a body at rest
    // is zero: Bullet is spared computing it at every step.
    const int gyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    rb.setFlags(b.AngularFactor() == Vec3(0) ? rb.getFlags() & ~gyroscopic : rb.getFlags() | gyroscopic);
    // A body not yet in the world gets its gravity from RebuildBody, right after it is added.
    if (rb.isInWorld()) rb.setGravity(b._useGravity && !kinematic ? bt::ToBt(gravity()) : btVector3(0, 0, 0));
    if (!kinematic) {
        // Frozen axes also stop what the body already had.
        rb.setLinearVelocity(rb.getLinearVelocity() * bt::ToBt(b.LinearFactor()));
        rb.setAngularVelocity(rb.getAngularVelocity() * bt::ToBt(b.AngularFactor()));
    }
}

// ---- one step ---------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    // Counted first, so that every stamp made and compared below belongs to this step.
    ++_stepCount;
    _filter.Use();
    SyncTransforms();
    FlushStructure();
    ApplyRequests(dt);
    // With 0 substeps Bullet advances once by exactly dt, with no clock of its own and no
    // interpolation between steps.
    _world->stepSimulation(dt, 0);
    WriteBack(dt);
    FollowMovedParents();
    _syncedStamp = Transform::LastChangeStamp();  // the world's own writes are in sync
    // Callbacks run last and see the finished poses. The sync stamp was taken before them, so
    // whatever they move is picked up by the next sync.
    Dispatch();
}

void PhysicsWorld::SyncTransforms() {
    // Only subtrees whose transforms changed since the last sync are visited.
    if (_engine && (_engine->reparentings() != _physicsBelowAt ||
                    _physicsBelow.size() > 4 * _physicalEntities.size() + 64)) {
        // Rebuilt after a re-parenting, or once leftover marks pile up: with 100 physical
        // entities, when the set holds more than 464.
        _physicsBelowAt = _engine->reparentings();
        _physicsBelow.clear();
        for (const auto& [entity, held] : _physicalEntities) MarkPhysicsBelow(*entity);
    }
    // When nothing has changed since the last sync, the walk over the hierarchy is skipped
    // altogether.
    if (_engine && Transform::LastChangeStamp() != _syncedStamp)
        for (size_t i = 0; i < _engine->roots().size(); ++i) SyncChanged(*_engine->roots()[i], false);
    _syncedStamp = Transform::LastChangeStamp();
}

void PhysicsWorld::SyncChanged(Entity& e, bool moved) {
    const Transform& t = e.transform();
    // Carried down the recursion, as a moved parent moves its children without a change to their
    // own stamps.
    moved = moved || t.changeStamp() > _syncedStamp;
    if ((!moved && t.subtreeChangeStamp() <= _syncedStamp) || !e.activeInHierarchy() || !_physicsBelow.count(&e))
        return;
    if (moved)
        if (auto it = _physicalEntities.find(&e); it != _physicalEntities.end()) {
            // In component order, as the entity holds them.
            const PhysicalEntity& held = it->second;
            for (const auto& component : e.components()) {
                if (component.get() == held.body)
                    SyncBody(*held.body);
                else if (auto c = std::find(held.colliders.begin(), held.colliders.end(), component.get());
                         c != held.colliders.end())
                    SyncCollider(**c);
            }
        }
    for (size_t i = 0; i < e.children().size(); ++i) SyncChanged(*e.children()[i], moved);
}

void PhysicsWorld::SyncBody(RigidBody& b) {
    // A dirty body will be rebuilt from its transform anyway.
    if (b._dirty || !b._rb) return;
    const Entity& e = b.entity();
    if (e.layer() != b._layer) {
        b._layer = e.layer();
        // The layer belongs to the entity, so colliders on child entities keep theirs.
        for (Collider* c : b._colliders)
            if (&c->entity() == &e) MarkDirty(*c);
    }
    // The poses WriteBody stores are recorded there, so they do not come back here as a teleport.
    if (!b._chain.Changed(e, nullptr)) return;
    b._chain.Record(e, nullptr);
    UpdateNesting(b);  // may have been re-parented
    const Transform& t = b.transform();
    if (Vec3 scale = t.lossyScale(); scale != b._scale) {
        b._scale = scale;
        // Shapes are built at their final scale, so a new scale means new shapes for every
        // collider of the body.
        for (Collider* c : b._colliders) MarkDirty(*c);
    }
    Teleport(b, bt::ToBt(t.position(), t.rotation()));
}

void PhysicsWorld::UpdateNesting(RigidBody& b) {
    const Entity* parent = b.entity().parent();
    // The search begins at the parent, since from its own entity the body would find itself.
    bool nested = parent && BodyFor(*parent);
    if (nested == b._nested) return;
    b._nested = nested;
    if (nested)
        _nestedBodies.push_back(&b);
    else
        Erase(_nestedBodies, &b);
}

void PhysicsWorld::FollowMovedParents() {
    // A body below another has been carried along when the upper one's pose was written back, so
    // its Bullet body is brought up to date here.
    for (size_t i = 0; i < _nestedBodies.size(); ++i) {
        RigidBody* b = _nestedBodies[i];
        SyncBody(*b);
        // SyncBody can take a body off the list, and the next one then slides into its slot. If B
        // leaves A, B, C, the index steps back so that C, now in slot 1, is not skipped.
        if (i < _nestedBodies.size() && _nestedBodies[i] != b) --i;  // it left the list (wraps to the start)
    }
}

void PhysicsWorld::SyncCollider(Collider& c) {
    if (c._dirty) return;
    const Entity& e = c.entity();
    // The layer is part of what Bullet was told when the object was added, so the collider has to
    // be rebuilt.
    if (e.layer() != c._layer) {
        MarkDirty(c);
        return;
    }
    // Only poses below the body count for its colliders; the body's own movement is handled by
    // SyncBody.
    const Entity* stop = c._body ? &c._body->entity() : nullptr;
    if (stop == &e || !c._chain.Changed(e, stop)) return;  // moved with its body, if at all
    c._chain.Record(e, stop);
    // Re-parented, rescaled, or moved inside its body: rebuilt. Otherwise it just moves.
    if (BodyFor(e) != c._body || e.transform().lossyScale() != c._scale || (c._body && !c._isTrigger)) {
        MarkDirty(c);
    } else if (c._body) {
        const Transform& bodyTransform = c._body->transform();
        // Only the trigger's place relative to its body has changed, so a new local pose is enough
        // and the shape stays.
        c._local =
            bt::ToBt(bodyTransform.position(), bodyTransform.rotation()).inverseTimes(ShapeFrameFromTransform(c));
        PlaceTriggers(*c._body, c._body->_pose, false);
    } else if (c._object) {
        MoveStatic(c);
    }
}

void PhysicsWorld::Teleport(RigidBody& b, const btTransform& pose) {
    btRigidBody& rb = *b._rb;
    rb.setWorldTransform(pose);
    // Both poses move together, so the jump does not count as motion. The body's velocity is left
    // as it is.
    rb.setInterpolationWorldTransform(pose);
    Wake(b);  // awake, Bullet refreshes its bounds at the start of the step
    // With the new pose stored, WriteBody sees no change unless the step itself moves the body.
    b._pose = pose;
    PlaceTriggers(b, pose, false);
}

void PhysicsWorld::PlaceTriggers(RigidBody& b, const btTransform& pose, bool refreshBounds) {
    // Body triggers never sleep: Bullet refreshes their bounds at the start of every step.
    // After a step, queries need them at once.
    for (Collider* c : b._triggers) {
        // A trigger whose shape could not be made has no object to place.
        if (!c->_object) continue;
        c->_object->setWorldTransform(pose * c->_local);
        if (refreshBounds) _world->updateSingleAabb(c->_object.get());
    }
}

void PhysicsWorld::MoveStatic(Collider& c) {
    btCollisionObject& object = *c._object;
    object.setWorldTransform(ShapeFrameFromTransform(c));
    // A moving static object must meet sleeping bodies, and wake the ones it touches.
    object.setActivationState(ACTIVE_TAG);
    // The world does not refresh the bounds of every object by itself, so queries would miss the
    // collider at its new place without this.
    _world->updateSingleAabb(&object);
    WakeBodiesNear(object);
}

void PhysicsWorld::WakeBodiesNear(const btCollisionObject& object) {
    // Kinematic bodies too: Bullet skips pairs in which both objects sleep, so a resting runner
    // would never meet a trigger that appears around it.
    struct Waker : btBroadphaseAabbCallback {
        PhysicsWorld* world;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* p = static_cast<const PhysicsProxy*>(
                static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
            // Wake only touches activation state and this world's own lists, not the tree, so it
            // may run in the middle of the walk.
            if (p && p->kind == PhysicsProxy::Kind::Body) world->Wake(*p->body);
            return true;
        }
    } waker;
    waker.world = this;
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    _broadphase->aabbTest(min, max, waker);
}

void PhysicsWorld::ApplyRequests(float dt) {
    for (RigidBody* b : _queued) {
        b->_queued = false;
        // Only a body that is in Bullet's world can take requests.
        if (!b->_rb || !b->_rb->isInWorld()) continue;
        btRigidBody& rb = *b->_rb;
        bool kinematic = b->_builtKinematic;
        if (b->_settingsChanged) ApplySettingsTo(*b);
        b->_settingsChanged = false;
        if (!kinematic) {
            Vec3 lf = b->LinearFactor();
            // A velocity set by code replaces Bullet's, and pushes made in the same step are added
            // on top of it.
            Vec3 v = b->_velocitySet ? b->_velocity : bt::ToGlm(rb.getLinearVelocity());
            float invMass = 1.0f / b->_mass;
            // Force and acceleration act over the step, impulses and velocity changes at once.
            // With mass 2, force 10, dt 0.02 and impulse 4 the change is 5 * 0.02 + 2 = 2.1.
            Vec3 change = (b->_force * invMass + b->_acceleration) * dt + b->_impulse * invMass + b->_velocityChange;
            // With no change the body is left alone, so a sleeping one stays asleep.
            if (b->_velocitySet || change != Vec3(0)) {
                rb.setLinearVelocity(bt::ToBt((v + change) * lf));
                rb.activate(true);
            }
            if (b->_angularVelocitySet) {
                rb.setAngularVelocity(bt::ToBt(b->_angularVelocity * b->AngularFactor()));
                rb.activate(true);
            }
        }
        const bool pushed = b->_velocitySet || b->_angularVelocitySet || b->_force != Vec3(0) ||
                            b->_acceleration != Vec3(0) || b->_impulse != Vec3(0) || b->_velocityChange != Vec3(0);
        // A push or a move in the same step wins over the request to sleep.
        if (b->_sleepRequested && !pushed && !b->_hasMovePosition && !b->_hasMoveRotation) PutToSleep(*b);
        b->_sleepRequested = false;
        b->_velocitySet = b->_angularVelocitySet = false;
        // Requests last for one step. Those made on a kinematic body are dropped here without
        // having had an effect.
        b->_force = b->_acceleration = b->_impulse = b->_velocityChange = Vec3(0);

        if (!b->_hasMovePosition && !b->_hasMoveRotation) continue;
        btTransform current = rb.getWorldTransform();
        btVector3 origin = b->_hasMovePosition ? bt::ToBt(b->_movePosition) : current.getOrigin();
        // Whichever half of the pose was not asked for is taken from the current one. The rotation
        // is normalized because Bullet expects a unit quaternion.
        btQuaternion turn = b->_hasMoveRotation ? bt::ToBt(glm::normalize(b->_moveRotation)) : current.getRotation();
        if (kinematic) {
            // Bullet derives the kinematic velocity from the previous pose, so contacts get pushed.
            btTransform target(turn, origin);
            rb.setWorldTransform(target);
            PlaceTriggers(*b, target, false);
        } else {
            // A dynamic body is carried there at once, as far as static and kinematic solids let
            // it; its own velocity, gravity and contacts stay the solver's business.
            btTransform moved(turn, current.getOrigin());
            if (b->_hasMovePosition) {
                // Frozen axes are removed from the move itself, as they are from velocities.
                Vec3 delta = bt::ToGlm(origin - current.getOrigin()) * b->LinearFactor();
                moved.setOrigin(current.getOrigin() + bt::ToBt(SweptMove(*b, moved, delta)));
            }
            rb.setWorldTransform(moved);
            rb.setInterpolationWorldTransform(moved);
            PlaceTriggers(*b, moved, false);  // woken below: Bullet refreshes the bounds
        }
        Wake(*b);
        b->_hasMovePosition = b->_hasMoveRotation = false;
    }
    _queued.clear();
}

void PhysicsWorld::WriteBack(float dt) {
    // Dynamic bodies are Bullet's non-static ones (to Bullet, kinematic bodies are static).
    const btAlignedObjectArray<btRigidBody*>& dynamic = _world->getNonStaticRigidBodies();
    for (int i = 0; i < dynamic.size(); ++i)
        if (dynamic[i]->isActive()) WriteBody(*static_cast<PhysicsProxy*>(dynamic[i]->getUserPointer())->body);
    // The index moves on only when the body stays. A removed one is replaced by the last, which
    // then has to be visited in the same slot.
    for (size_t i = 0; i < _awakeKinematic.size();) {
        RigidBody& b = *_awakeKinematic[i];
        WriteBody(b);
        // Wake sets this time back to 0, so a body moved each step never gets there. At a dt of
        // 0.02 one left alone sleeps after about 100 steps.
        if ((b._stillTime += dt) <= kKinematicSleepDelay) {
            ++i;
            continue;
        }
        b._rb->setActivationState(ISLAND_SLEEPING);
        b._awake = false;
        _awakeKinematic[i] = _awakeKinematic.back();
        _awakeKinematic.pop_back();
    }
}

// Clears the velocity in Bullet and in the component's copies, so that code reading the body sees
// it at rest as well.
void PhysicsWorld::PutToSleep(RigidBody& b) {
    btRigidBody& rb = *b._rb;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setActivationState(ISLAND_SLEEPING);
    b._velocity = b._angularVelocity = Vec3(0);
    if (b._awake) {
        Erase(_awakeKinematic, &b);
        b._awake = false;
    }
}

void PhysicsWorld::Wake(RigidBody& b) {
    // Forced, as Bullet otherwise ignores the call for static and kinematic objects. The body must
    // already have its Bullet object.
    b._rb->activate(true);
    b._stillTime = 0;
    // Only kinematic bodies are kept in the awake list, and each just once.
    if (!b._builtKinematic || b._awake) return;
    b._awake = true;
    _awakeKinematic.push_back(&b);
}

void PhysicsWorld::WriteBody(RigidBody& b) {
    const btRigidBody& rb = *b._rb;
    // Keeps the velocity from before the step, stamped with the step's number, for Dispatch to
    // report how fast things met.
    b._velocityBefore = b._velocity;
    b._velocityStep = _stepCount;
    b._velocity = bt::ToGlm(rb.getLinearVelocity());
    b._angularVelocity = bt::ToGlm(rb.getAngularVelocity());
    const btTransform& pose = rb.getWorldTransform();
    // Writing an equal pose would still touch the transform and could set off needless syncing.
    if (pose == b._pose) return;
    b._pose = pose;
    Transform& t = b.transform();
    t.SetPosition(bt::ToGlm(pose.getOrigin()));
    t.SetRotation(bt::ToGlm(pose.getRotation()));
    // Recorded after the write, so that SyncBody does not take the world's own change for a move
    // made by code.
    b._chain.Record(b.entity(), nullptr);
    if (!b._builtKinematic) PlaceTriggers(b, pose, true);  // kinematic ones were placed with their move
}

// ---- callbacks --------------------------------------------------------------

bool PhysicsWorld::MovedByCode(const RigidBody& b) const { return b._dirty || b._chain.Changed(b.entity(), nullptr); }

bool PhysicsWorld::Participates(const Collider& c) const {
    // The stamp matters only during dispatch: a collider that was removed and registered again by
    // a callback is on the list once more, but sits out the rest of the step.
    return c._world == this && (!_dispatching || c._retiredInStep != _stepCount);
}

template <class Call>
void PhysicsWorld::Deliver(const Ref<Collider>& receiver, const Ref<Collider>& other, Call&& call) {
    Collider* r = receiver.Get();
    if (!r) return;
    // Every component of the collider's entity, then of its body's entity. Delivery does not
    // nest (callbacks cannot dispatch), so one list serves every call.
    std::vector<Ref<Component>>& targets = _deliverTargets;
    // The targets are gathered as references first, because a callback may add or destroy
    // components while the list is being worked through.
    targets.clear();
    for (const auto& component : r->entity().components()) targets.emplace_back(component.get());
    // When both share one entity its components are already listed, and would otherwise be called
    // twice.
    if (RigidBody* body = r->_body; body && &body->entity() != &r->entity())
        for (const auto& component : body->entity().components()) targets.emplace_back(component.get());
    for (const Ref<Component>& target : targets) {
        Collider* self = receiver.Get();
        Collider* them = other.Get();
        // Checked again before every call, as the one before may have destroyed or disabled either
        // collider. The rest of the delivery is then dropped.
        if (!self || !them || !Participates(*self) || !Participates(*them)) return;
        if (Component* component = target.Get()) call(*component, *self, *them);
    }
}

void PhysicsWorld::Dispatch() {
    _events.clear();
    _contacts.Update(*_dispatcher, _events);
    if (_events.empty()) return;
    _dispatching = true;
    auto velocityOf = [this](const Collider& c) {
        const RigidBody* b = c._body;
        if (!b) return Vec3(0);
        // The solver has already changed the velocity of a body written in this step, so the
        // earlier value is used: one that fell at -6 and was stopped reports -6, not 0.
        return b->_velocityStep == _stepCount ? b->_velocityBefore : b->_velocity;
    };
    for (const ContactTracker::Event& ev : _events) {
        switch (ev.kind) {
            case ContactTracker::Event::Kind::TriggerEnter:
                Deliver(ev.a, ev.b, [](Component& c, Collider&, Collider& other) { c.OnTriggerEnter(other); });
                // Both sides hear of the event, each with the other collider as the argument.
                Deliver(ev.b, ev.a, [](Component& c, Collider&, Collider& other) { c.OnTriggerEnter(other); });
                break;
            case ContactTracker::Event::Kind::TriggerExit:
                Deliver(ev.a, ev.b, [](Component& c, Collider&, Collider& other) { c.OnTriggerExit(other); });
                Deliver(ev.b, ev.a, [](Component& c, Collider&, Collider& other) { c.OnTriggerExit(other); });
                break;
            case ContactTracker::Event::Kind::CollisionEnter: {
                auto hit = [&](Collider& self, Collider& other, Vec3 normal) {
                    Collision collision;
                    collision.collider = &other;
                    collision.thisCollider = &self;
                    collision.point = ev.point;
                    collision.normal = normal;
                    // Seen from the receiver: at 5 against another's -3 along the same axis it
                    // gets 8, and the other side gets -8.
                    collision.relativeVelocity = velocityOf(self) - velocityOf(other);
                    return collision;
                };
                Deliver(ev.a, ev.b, [&](Component& c, Collider& self, Collider& other) {
                    c.OnCollisionEnter(hit(self, other, ev.normalOnB));
                });
                Deliver(ev.b, ev.a, [&](Component& c, Collider& self, Collider& other) {
                    // One normal is stored for the pair, so the second side gets it turned round.
                    c.OnCollisionEnter(hit(self, other, -ev.normalOnB));
                });
                break;
            }
        }
    }
    _dispatching = false;
}

// ---- debug view -------------------------------------------------------------

std::vector<DebugShape> PhysicsWorld::DebugShapes() {
    // Pending changes are built first, so the view shows current shapes and layers.
    FlushStructure();
    std::vector<DebugShape> shapes;
    shapes.reserve(_colliders.size());
    for (const Collider* c : _colliders) {
        if (!c->_shape) continue;
        DebugShape s;
        s.collider = const_cast<Collider*>(c);
        btTransform t = ShapeWorldTransform(*c);
        s.position = bt::ToGlm(t.getOrigin());
        s.rotation = bt::ToGlm(t.getRotation());
        c->Describe(s);
        s.trigger = c->_isTrigger;
        s.layer = c->_layer;
        const btCollisionObject* object = c->_object.get();
        if (c->_body) {
            s.motion = c->_body->_builtKinematic ? DebugShape::Motion::Kinematic : DebugShape::Motion::Dynamic;
            // A solid has no object of its own, so its sleep state is read from the body that
            // carries it.
            if (!object) object = c->_body->_rb.get();
        }
        s.sleeping = object && object->getActivationState() == ISLAND_SLEEPING;
        shapes.push_back(std::move(s));
    }
    return shapes;
}

}  // namespace wisp
