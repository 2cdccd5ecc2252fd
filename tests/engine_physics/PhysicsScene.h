#pragma once
// A small headless scene for physics tests: an engine stepped one physics step per frame,
// builders for boxes and runners, and a component that records the callbacks it receives.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

using namespace wisp;

// Records the physics callbacks of its entity, by the other entity's name.
class ContactLog : public Component {
public:
    std::vector<std::string> enters, exits, collisions;
    std::vector<Collision> collisionData;
    std::function<void(Collider& other)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        enters.push_back(other.name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { exits.push_back(other.name()); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c.collider->name());
        collisionData.push_back(c);
    }
};

enum class Motion { Static, Kinematic, Dynamic };

class PhysicsScene : public testing::Test {
protected:
    Engine engine;

    PhysicsWorld& world() { return PhysicsWorld::Get(); }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.Step(Time::kFixedDeltaTime);
    }

    static Entity* Box(const std::string& name, Vec3 position, Vec3 size, Motion motion = Motion::Static,
                       bool trigger = false, Entity* parent = nullptr) {
        Entity* e = Entity::Create(name, parent);
        e->transform().SetPosition(position);
        if (motion != Motion::Static) e->AddComponent<RigidBody>()->SetKinematic(motion == Motion::Kinematic);
        auto* box = e->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return e;
    }
    // A track of 20 x 200 whose top is at y = 0.
    static Entity* Ground() { return Box("Ground", {0, -0.5f, 0}, {20, 1, 200}); }
    static RigidBody& Body(Entity* e) { return *e->GetComponent<RigidBody>(); }
    static Vec3 Position(Entity* e) { return e->transform().position(); }
    // Moves a body forward along its heading by `speed` per step, `steps` times.
    void Run(RigidBody& body, float speed, int steps) {
        for (int i = 0; i < steps; ++i) {
            body.MovePosition(body.position() + body.rotation() * math::Forward() * speed);
            Steps(1);
        }
    }
};

} // namespace physics_test
