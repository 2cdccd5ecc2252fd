// Trigger and collision callbacks: once per overlap start, in the pairs the game relies on.
#include "PhysicsScene.h"

#include <algorithm>

namespace physics_test {
namespace {

class Triggers : public PhysicsScene {
protected:
    // A static portal trigger at z = 5 and a kinematic runner whose trigger volume starts at z = 0.
    void SetUp() override {
        portal = Box("Portal", {0, 1, 5}, {4, 2, 1}, Motion::Static, true);
        portal->SetTag("Portal");
        portalLog = portal->AddComponent<ContactLog>();
        runner = Box("Runner", {0, 1, 0}, {1, 1, 1}, Motion::Kinematic, true);
        runnerLog = runner->AddComponent<ContactLog>();
    }
    BoxCollider& RunnerCollider() { return *runner->GetComponent<BoxCollider>(); }
    void RunTo(float z) {
        float dz = z > Position(runner).z ? 0.1f : -0.1f;
        while (std::abs(Position(runner).z - z) > 0.05f) {
            Body(runner).MovePosition(Body(runner).position() + Vec3(0, 0, dz));
            Steps(1);
        }
    }
    Entity* portal = nullptr;
    Entity* runner = nullptr;
    ContactLog* portalLog = nullptr;
    ContactLog* runnerLog = nullptr;
};

TEST_F(Triggers, PassingThroughAPortalEntersOnceBothWays) {
    RunTo(10);
    EXPECT_EQ(runnerLog->enters, std::vector<std::string>{"Portal"});
    EXPECT_EQ(portalLog->enters, std::vector<std::string>{"Runner"});
    EXPECT_EQ(runnerLog->exits, std::vector<std::string>{"Portal"});
    EXPECT_EQ(portalLog->exits, std::vector<std::string>{"Runner"});
    EXPECT_TRUE(runnerLog->collisions.empty());
    // Back through it: a second entry.
    RunTo(0);
    EXPECT_EQ(runnerLog->enters.size(), 2u);
    EXPECT_EQ(runnerLog->exits.size(), 2u);
}

TEST_F(Triggers, StayingInsideFiresNothingMore) {
    RunTo(5);
    Steps(50);
    EXPECT_EQ(runnerLog->enters.size(), 1u);
    EXPECT_TRUE(runnerLog->exits.empty());
}

TEST_F(Triggers, DisabledColliderGetsNothingAndEnablingInsideEntersOnce) {
    RunnerCollider().SetEnabled(false);
    RunTo(5);
    Steps(5);
    EXPECT_TRUE(runnerLog->enters.empty());
    EXPECT_TRUE(portalLog->enters.empty());
    RunnerCollider().SetEnabled(true);
    Steps(5);
    EXPECT_EQ(runnerLog->enters, std::vector<std::string>{"Portal"});
    EXPECT_EQ(portalLog->enters, std::vector<std::string>{"Runner"});
}

TEST_F(Triggers, DisablingEndsTheOverlapSilentlyAndReenablingEntersAgain) {
    RunTo(5);
    ASSERT_EQ(runnerLog->enters.size(), 1u);
    RunnerCollider().SetEnabled(false);
    Steps(3);
    EXPECT_TRUE(runnerLog->exits.empty());
    EXPECT_TRUE(portalLog->exits.empty());
    RunnerCollider().SetEnabled(true);
    Steps(1);
    EXPECT_EQ(runnerLog->enters.size(), 2u);
    EXPECT_EQ(portalLog->enters.size(), 2u);
}

TEST_F(Triggers, DeactivatingTheEntityEndsItsOverlaps) {
    RunTo(5);
    runner->SetActive(false);
    Steps(2);
    runner->SetActive(true);
    Steps(1);
    EXPECT_EQ(runnerLog->enters.size(), 2u);
    EXPECT_TRUE(runnerLog->exits.empty());
}

TEST_F(Triggers, ColliderDisabledInsideACallbackTakesPartInNothingMoreThatStep) {
    // A second portal at the same place: both overlaps begin in the same step.
    Entity* second = Box("Second", {0, 1, 5}, {4, 2, 1}, Motion::Static, true);
    auto* secondLog = second->AddComponent<ContactLog>();
    runnerLog->onEnter = [&](Collider&) { RunnerCollider().SetEnabled(false); };
    RunTo(5);
    // The runner hears of one portal; the other pair of the step is dropped for both sides.
    ASSERT_EQ(runnerLog->enters.size(), 1u);
    ContactLog* first = runnerLog->enters[0] == "Portal" ? portalLog : secondLog;
    ContactLog* dropped = first == portalLog ? secondLog : portalLog;
    EXPECT_EQ(first->enters, std::vector<std::string>{"Runner"});
    EXPECT_TRUE(dropped->enters.empty());
    // Enabled again within the same step, it still waits for the next one.
    runnerLog->onEnter = nullptr;
    RunnerCollider().SetEnabled(true);
    EXPECT_TRUE(dropped->enters.empty());
    Steps(1);
    EXPECT_EQ(dropped->enters, std::vector<std::string>{"Runner"});
    EXPECT_EQ(first->enters.size(), 2u);
    EXPECT_EQ(runnerLog->enters.size(), 3u);
}

TEST_F(Triggers, ComponentMadeInACallbackStartsBeforeThatFramesUpdates) {
    struct Spawned : Component {
        std::vector<std::string>* trace = nullptr;
        void Start() override { trace->push_back("Start"); }
        void Update() override { trace->push_back("Update"); }
    };
    std::vector<std::string> trace;
    runnerLog->onEnter = [&](Collider&) {
        runner->AddComponent<Spawned>()->trace = &trace;
        trace.push_back("made");
    };
    // One frame (one step) at a time, until the frame in which the runner enters the portal.
    while (trace.empty()) RunTo(Position(runner).z + 0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"made", "Start", "Update"}));
}

TEST_F(Triggers, DestroyingTheOtherEntityInsideACallbackIsSafe) {
    runnerLog->onEnter = [&](Collider& other) { DestroyImmediate(&other.entity()); };
    RunTo(8);
    EXPECT_EQ(runnerLog->enters, std::vector<std::string>{"Portal"});
    EXPECT_TRUE(runnerLog->exits.empty());
}

// A trigger that appears around a body resting long enough to sleep: kinematic ones sleep
// after 2 s left alone, dynamic ones when Bullet finds them at rest.
class TriggerAroundRestingBody : public PhysicsScene, public testing::WithParamInterface<Motion> {};

TEST_P(TriggerAroundRestingBody, EntersWhenCreatedAndWhenSwitchedOnAgain) {
    Ground();
    Entity* body = Box("Body", {0, 0.5f, 0}, {1, 1, 1}, GetParam());
    auto* bodyLog = body->AddComponent<ContactLog>();
    Steps(200);
    ASSERT_TRUE(Body(body).IsSleeping());
    Entity* zone = Box("Zone", {0, 1, 0}, {3, 3, 3}, Motion::Static, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Steps(2);
    EXPECT_EQ(bodyLog->enters, std::vector<std::string>{"Zone"});
    EXPECT_EQ(zoneLog->enters, std::vector<std::string>{"Body"});
    // Asleep again inside it: no exit, no second entry.
    Steps(200);
    EXPECT_TRUE(Body(body).IsSleeping());
    EXPECT_TRUE(bodyLog->exits.empty());
    EXPECT_EQ(bodyLog->enters.size(), 1u);
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(200);
    zone->GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(bodyLog->enters.size(), 2u);
    EXPECT_EQ(zoneLog->enters.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Bodies, TriggerAroundRestingBody, testing::Values(Motion::Kinematic, Motion::Dynamic),
                         [](const testing::TestParamInfo<Motion>& param) {
                             return param.param == Motion::Kinematic ? "Kinematic" : "Dynamic";
                         });

// Which pairs report an overlap: a mover (box at z = -3) runs through a static box at z = 0.
struct PairCase {
    const char* name;
    Motion mover;
    bool moverTrigger;
    bool otherTrigger;
    int expectedEnters;
};

class TriggerPairs : public PhysicsScene, public testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairs, ReportOnlyWhereTheRulesSay) {
    const PairCase& c = GetParam();
    Entity* other = Box("Other", {0, 0, 0}, {2, 2, 0.5f}, Motion::Static, c.otherTrigger);
    auto* otherLog = other->AddComponent<ContactLog>();
    Entity* mover = Box("Mover", {0, 0, -3}, {1, 1, 1}, c.mover, c.moverTrigger);
    auto* moverLog = mover->AddComponent<ContactLog>();
    if (RigidBody* body = mover->GetComponent<RigidBody>()) {
        body->SetUseGravity(false);
        for (int i = 0; i < 60; ++i) {
            body->MovePosition(body->position() + Vec3(0, 0, 0.1f));
            Steps(1);
        }
    } else {
        for (int i = 0; i < 60; ++i) {
            mover->transform().SetPosition(Position(mover) + Vec3(0, 0, 0.1f));
            Steps(1);
        }
    }
    EXPECT_EQ(int(moverLog->enters.size()), c.expectedEnters);
    EXPECT_EQ(int(otherLog->enters.size()), c.expectedEnters);
    EXPECT_EQ(int(moverLog->exits.size()), c.expectedEnters);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TriggerPairs,
    testing::Values(PairCase{"KinematicSolidRunnerVsStaticTrigger", Motion::Kinematic, false, true, 1},
                    PairCase{"KinematicTriggerRunnerVsStaticTrigger", Motion::Kinematic, true, true, 1},
                    PairCase{"DynamicRunnerVsStaticTrigger", Motion::Dynamic, false, true, 1},
                    PairCase{"KinematicTriggerVsStaticSolid", Motion::Kinematic, true, false, 1},
                    PairCase{"KinematicSolidVsStaticSolidPassesSilently", Motion::Kinematic, false, false, 0},
                    PairCase{"StaticTriggerVsStaticTriggerNeedsABody", Motion::Static, true, true, 0},
                    PairCase{"StaticSolidVsStaticTriggerNeedsABody", Motion::Static, false, true, 0}),
    [](const testing::TestParamInfo<PairCase>& param) { return std::string(param.param.name); });

using Contacts = PhysicsScene;

TEST_F(Contacts, MissileTriggerMeetsAWallTriggerWhileKinematicAndAfterLaunch) {
    Entity* wall = Box("WallTrigger", {0, 1, 10}, {6, 2, 1}, Motion::Static, true);
    wall->SetTag("Wall");
    auto* wallLog = wall->AddComponent<ContactLog>();
    // Docked on a runner: kinematic, carried as a child.
    Entity* runner = Box("Runner", {0, 1, 0}, {1, 1, 1}, Motion::Kinematic);
    Entity* holder = Entity::Create("Holder", runner);
    Entity* missile = Box("Missile", {0, 2, 0}, {0.2f, 0.2f, 0.6f}, Motion::Kinematic, true, holder);
    Body(missile).SetUseGravity(false);
    Run(Body(runner), 0.1f, 50); // to z = 5: the docked missile follows its runner
    EXPECT_NEAR(Position(missile).z, 5.0f, 1e-4f);
    // Launch: detached and dynamic, flying on at 5 units per second into the wall's trigger.
    holder->SetParent(nullptr);
    Body(missile).SetKinematic(false);
    Body(missile).SetVelocity({0, 0, 5});
    Steps(60);
    EXPECT_GT(Position(missile).z, 9.0f);
    EXPECT_EQ(wallLog->enters, std::vector<std::string>{"Missile"});
}

// A body docked below another (IronMan's missiles under the runner) goes where the physics
// moved its carrier, for triggers, rays and overlaps alike.
class DockedBody : public PhysicsScene, public testing::WithParamInterface<Motion> {};

TEST_P(DockedBody, FollowsACarrierMovedByThePhysics) {
    Entity* gate = Box("Gate", {0, 3, 5}, {2, 1, 0.5f}, Motion::Static, true); // above the carrier
    auto* gateLog = gate->AddComponent<ContactLog>();
    Entity* carrier = Box("Carrier", {0, 1, 0}, {1, 1, 1}, GetParam());
    Body(carrier).SetUseGravity(false);
    Entity* holder = Entity::Create("Holder", carrier);
    Entity* missile = Box("Missile", {0, 3, 0}, {0.2f, 0.2f, 0.6f}, Motion::Kinematic, true, holder);
    Run(Body(carrier), 0.1f, 30);
    ASSERT_NEAR(Position(carrier).z, 3.0f, 1e-4f);
    EXPECT_TRUE(gateLog->enters.empty());
    Run(Body(carrier), 0.1f, 20);
    EXPECT_EQ(gateLog->enters, std::vector<std::string>{"Missile"});
    // Its nose sticks out of the gate, towards a ray from ahead.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 20}, -math::Forward(), 20, Layers::kAll, &hit));
    EXPECT_EQ(hit.collider->name(), "Missile");
    EXPECT_NEAR(hit.point.z, 5.3f, 1e-3f);
    std::vector<std::string> near;
    for (const Ref<Collider>& c : Physics::OverlapSphere({0, 3, 5.5f}, 0.3f)) near.push_back(c->name());
    EXPECT_NE(std::find(near.begin(), near.end(), "Missile"), near.end());
    EXPECT_TRUE(Physics::OverlapSphere({0, 3, 0.5f}, 0.3f).empty()); // nothing left where it started
}

INSTANTIATE_TEST_SUITE_P(Carriers, DockedBody, testing::Values(Motion::Kinematic, Motion::Dynamic),
                         [](const testing::TestParamInfo<Motion>& param) {
                             return param.param == Motion::Kinematic ? "Kinematic" : "Dynamic";
                         });

TEST_F(Contacts, ADroppedBoxReportsOneCollisionWithTheGround) {
    Entity* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    Entity* box = Box("Box", {0, 2, 0}, {1, 1, 1}, Motion::Dynamic);
    auto* boxLog = box->AddComponent<ContactLog>();
    Steps(100);
    ASSERT_EQ(boxLog->collisions, std::vector<std::string>{"Ground"});
    ASSERT_EQ(groundLog->collisions, std::vector<std::string>{"Box"});
    const Collision& hit = boxLog->collisionData[0];
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);   // from the ground towards the box
    EXPECT_LT(hit.relativeVelocity.y, -4.0f); // fell about 1.5 units
    EXPECT_NEAR(hit.point.y, 0.0f, 0.15f);    // a fast fall is caught a little below the surface
    EXPECT_EQ(hit.thisCollider.Get(), box->GetComponent<BoxCollider>());
    EXPECT_NEAR(groundLog->collisionData[0].normal.y, -1.0f, 1e-3f);
    EXPECT_TRUE(boxLog->enters.empty());
}

TEST_F(Contacts, ChildColliderReportsToItsEntityAndToItsBody) {
    Entity* portal = Box("Portal", {0, 1, 3}, {4, 2, 1}, Motion::Static, true);
    (void)portal;
    Entity* runner = Entity::Create("Runner");
    runner->AddComponent<RigidBody>()->SetKinematic(true);
    auto* rootLog = runner->AddComponent<ContactLog>();
    Entity* volume = Box("Volume", {0, 1, 0}, {1, 1, 1}, Motion::Static, true, runner);
    auto* volumeLog = volume->AddComponent<ContactLog>();
    Run(Body(runner), 0.1f, 40);
    EXPECT_EQ(volume->GetComponent<BoxCollider>()->attachedRigidbody(), &Body(runner));
    EXPECT_EQ(rootLog->enters, std::vector<std::string>{"Portal"});
    EXPECT_EQ(volumeLog->enters, std::vector<std::string>{"Portal"});
}

} // namespace
} // namespace physics_test
