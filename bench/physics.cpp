// One physics step of a level-sized world (3 runners, 300 kinematic bricks, 40 triggers,
// 100 free fragments) through the engine layer, against the same bodies stepped by Bullet
// alone. Targets: at most 1.2 times Bullet alone and at most 150 µs median per step.
//
// Both worlds are built from the same layout and configured alike (static objects asleep,
// bounds of static objects updated only when moved, the engine's pair rules), so the
// difference is what the layer adds: syncing transforms, applying requests, writing bodies
// back and turning contacts into callbacks. The side-by-side benchmark alternates the two
// step for step and reports the medians.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace wisp;

namespace {

constexpr int kRunners = 3;
constexpr int kWalls = 10;
constexpr int kBricksPerWall = 30;
constexpr int kTriggers = 40;
constexpr int kFragments = 100;
constexpr float kStep = 0.02f;
// Distance per step, not per second: 0.06 units every 0.02 s make 3 units per second.
constexpr float kSpeed = 0.06f;
// The ground reaches from z = -10 to z = 390 (190 plus or minus 200), so runners go back to the
// start before its edge.
constexpr float kTrackEnd = 380;
constexpr int kWarmUpSteps = 300; // fragments settle, runners get going

// ---- the level's layout, shared by both worlds ------------------------------------

const Vec3 kGroundSize(20, 1, 400);
// Half the ground's thickness below zero, which puts its top face at y = 0, where runners and
// fragments stand.
const Vec3 kGroundAt(0, -0.5f, 190);
const Vec3 kBrickSize(0.5f, 0.5f, 0.5f);
const Vec3 kTriggerSize(8, 2, 0.5f);
const Vec3 kFragmentSize(0.3f, 0.3f, 0.3f);
constexpr float kRunnerRadius = 0.3f;
// Height of the whole capsule, both round caps included; BulletLevel has to convert it.
constexpr float kRunnerHeight = 1.6f;
const Vec3 kRunnerVolume(0.8f, 1.8f, 0.8f);

Vec3 WallAt(int wall) { return {0, 0, 35.0f * float(wall + 1)}; }
// Six columns by five rows of touching bricks: brick 0 sits at (-1.25, 0.25) and brick 29 at
// (1.25, 2.25), so a wall is 3 wide and 2.5 high.
Vec3 BrickOffset(int brick) { return {float(brick % 6) * 0.5f - 1.25f, 0.25f + float(brick / 6) * 0.5f, 0}; }
// Four triggers between each pair of walls (portals, boosts, wall triggers).
Vec3 TriggerAt(int i) { return {0, 1, 35.0f * float(i / 4) + 7.0f * float(i % 4 + 1)}; }
// Ten rows of ten, 35 apart like the walls but starting at z = 20, so they lie clear of the
// bricks. The height 0.15 is half a fragment, which starts them resting on the ground.
Vec3 FragmentAt(int i) { return {float(i % 10) * 0.6f - 3.0f, 0.15f, 20.0f + 35.0f * float(i / 10)}; }
// The lanes are x = -3, 0 and 3. A wall reaches only 1.5 to either side, so the middle runner goes
// through the bricks while the outer two pass beside them; the triggers, 8 wide, span all three
// lanes.
Vec3 RunnerStart(int i) { return {float(i - 1) * 3.0f, 0, 0}; }
// The busy level throws its fragments up again every so often, so they never settle.
constexpr int kKickEvery = 60;
// Depends on the index alone, so both worlds get identical kicks. Thrown up at 4 units per second
// under 9.81 gravity, a fragment is back down after about 0.8 s, or 41 steps, before the next kick
// at 60.
Vec3 Kick(int i) { return {float(i % 5 - 2) * 0.5f, 4.0f, float(i % 3 - 1) * 0.5f}; }

// ---- through the engine layer -------------------------------------------------------

class EngineLevel {
public:
    EngineLevel() {
        Entity* map = Entity::Create("Map");
        Entity* ground = Entity::Create("Ground", map);
        ground->transform().SetPosition(kGroundAt);
        ground->AddComponent<BoxCollider>()->SetSize(kGroundSize);
        for (int w = 0; w < kWalls; ++w) {
            Entity* wall = Entity::Create("Wall", map);
            wall->transform().SetPosition(WallAt(w));
            for (int b = 0; b < kBricksPerWall; ++b) {
                Entity* brick = Entity::Create("Brick", wall);
                // Local to the wall, so the brick's world position is WallAt plus BrickOffset, the
                // sum BulletLevel computes directly.
                brick->transform().SetLocalPosition(BrickOffset(b));
                brick->AddComponent<RigidBody>()->SetKinematic(true);
                brick->AddComponent<BoxCollider>()->SetSize(kBrickSize);
            }
        }
        // Triggers get a collider but no RigidBody; their counterparts in BulletLevel are plain
        // collision objects with body id 0.
        for (int i = 0; i < kTriggers; ++i) {
            Entity* trigger = Entity::Create("Portal", map);
            trigger->transform().SetPosition(TriggerAt(i));
            auto* box = trigger->AddComponent<BoxCollider>();
            box->SetSize(kTriggerSize);
            box->SetTrigger(true);
        }
        Entity* trash = Entity::Create("Trash");
        for (int i = 0; i < kFragments; ++i) {
            Entity* fragment = Entity::Create("Fragment", trash);
            fragment->transform().SetPosition(FragmentAt(i));
            _fragments.push_back(fragment->AddComponent<RigidBody>());
            fragment->AddComponent<BoxCollider>()->SetSize(kFragmentSize);
        }
        Entity* player = Entity::Create("Player");
        for (int i = 0; i < kRunners; ++i) {
            Entity* runner = Entity::Create("Runner", player);
            runner->transform().SetPosition(RunnerStart(i));
            auto* body = runner->AddComponent<RigidBody>();
            body->SetKinematic(true);
            auto* capsule = runner->AddComponent<CapsuleCollider>();
            capsule->SetRadius(kRunnerRadius);
            capsule->SetHeight(kRunnerHeight);
            // Raised by half its height so that the runner's origin is at its feet, on the ground.
            capsule->SetCenter({0, kRunnerHeight / 2, 0});
            // A second collider on the same entity moves with the runner by itself. BulletLevel
            // needs a separate object for it, moved by hand in each step.
            auto* volume = runner->AddComponent<BoxCollider>();
            volume->SetSize(kRunnerVolume);
            volume->SetCenter({0, kRunnerVolume.y / 2, 0});
            volume->SetTrigger(true);
            _runners.push_back(body);
        }
        _world = &PhysicsWorld::Get();
    }

    // Must stay the mirror of BulletLevel::Step: same kicks, same runner moves, same step length.
    // A change to one side alone would make the measured ratio meaningless.
    void Step(bool kick) {
        if (kick)
            for (size_t i = 0; i < _fragments.size(); ++i)
                _fragments[i]->AddForce(Kick(int(i)), ForceMode::VelocityChange);
        for (size_t i = 0; i < _runners.size(); ++i) {
            RigidBody* r = _runners[i];
            Vec3 p = r->position();
            // Going back to the start is a jump, so it is written to the transform; ordinary
            // progress goes through MovePosition as a kinematic move.
            if (p.z > kTrackEnd)
                r->transform().SetPosition(RunnerStart(int(i)));
            else
                r->MovePosition(p + Vec3(0, 0, kSpeed));
        }
        _world->FixedStep(kStep);
    }

private:
    // Declared first, so the engine exists before the constructor body creates entities and
    // outlives the pointers below, which own nothing.
    Engine _engine;
    PhysicsWorld* _world = nullptr;
    std::vector<RigidBody*> _runners;
    std::vector<RigidBody*> _fragments;
};

// ---- Bullet alone -----------------------------------------------------------------

// The engine's pair rules on Bullet's own terms: user index = body id (0: none), user index 2
// = flags.
enum : int { kTrigger = 1, kDynamic = 2 };

// Decides which overlapping bounds become pairs at all. It reads the user indices of both objects,
// so these must be set before an object is added to the world.
class RawFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        int bodyA = a->getUserIndex(), bodyB = b->getUserIndex();
        // A runner's volume carries the id of the runner's body, so the two never pair although
        // they always overlap. Id 0 is excluded, since it means no body rather than a shared one.
        if (bodyA && bodyA == bodyB) return false;
        int fa = a->getUserIndex2(), fb = b->getUserIndex2();
        // A trigger needs a body on at least one side: a runner's volume pairs with a portal, but
        // a portal does not pair with the ground.
        if ((fa | fb) & kTrigger) return bodyA || bodyB;
        // Solid objects pair only if one is dynamic: a fragment meets a brick (2 | 0), while a
        // brick on the ground or a runner's capsule against a brick (0 | 0) is dropped.
        return (fa | fb) & kDynamic;
    }
};

class BulletLevel {
public:
    BulletLevel() {
        _configuration = std::make_unique<btDefaultCollisionConfiguration>();
        _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
        _broadphase = std::make_unique<btDbvtBroadphase>();
        _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                           _configuration.get());
        _world->setGravity(btVector3(0, -9.81f, 0));
        // Set before anything is added, because inserting an object already looks for overlaps and
        // creates pairs.
        _world->getPairCache()->setOverlapFilterCallback(&_filter);
        // With this off, a step refreshes the bounds of active objects only, so the sleeping
        // static ones cost nothing here.
        _world->setForceUpdateAllAabbs(false);

        AddStatic(Box(kGroundSize), kGroundAt, false, 0);
        for (int w = 0; w < kWalls; ++w)
            for (int b = 0; b < kBricksPerWall; ++b) AddBody(Box(kBrickSize), WallAt(w) + BrickOffset(b), true);
        for (int i = 0; i < kTriggers; ++i) AddStatic(Box(kTriggerSize), TriggerAt(i), true, 0);
        for (int i = 0; i < kFragments; ++i) _fragments.push_back(AddBody(Box(kFragmentSize), FragmentAt(i), false));
        for (int i = 0; i < kRunners; ++i) {
            // Bullet's capsule height counts just the cylinder between the caps: 1.6 - 2 * 0.3 =
            // 1.0.
            auto capsule = std::make_unique<btCapsuleShape>(kRunnerRadius, kRunnerHeight - 2 * kRunnerRadius);
            // A capsule shape is centred on its body's origin. The compound shifts it up by 0.8,
            // so the body's origin stays at the feet as in the engine's level.
            auto compound = std::make_unique<btCompoundShape>(false, 1);
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, kRunnerHeight / 2, 0)),
                                    capsule.get());
            Runner r;
            // The body comes first because the volume takes over its id, which AddBody assigns.
            r.body = AddBody(compound.get(), RunnerStart(i), true);
            _shapes.push_back(std::move(capsule));
            _shapes.push_back(std::move(compound));
            r.volume = AddStatic(Box(kRunnerVolume), RunnerStart(i) + Vec3(0, kRunnerVolume.y / 2, 0), true,
                                 r.body->getUserIndex());
            // Replaces the static flag and the sleeping state from AddStatic. The volume moves and
            // has to stay active, since Bullet skips pairs in which both objects are inactive, and
            // the portals sleep.
            r.volume->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
            r.volume->setActivationState(DISABLE_DEACTIVATION);
            _runners.push_back(r);
        }
    }

    // The objects are destroyed before the world, whose own destructor still visits whatever is
    // registered, so they are taken out first. Going from the back keeps the remaining indices
    // valid.
    ~BulletLevel() {
        for (int i = _world->getNumCollisionObjects() - 1; i >= 0; --i)
            _world->removeCollisionObject(_world->getCollisionObjectArray()[i]);
    }

    void Step(bool kick) {
        if (kick)
            for (size_t i = 0; i < _fragments.size(); ++i) {
                Vec3 v = Kick(int(i));
                _fragments[i]->setLinearVelocity(_fragments[i]->getLinearVelocity() + btVector3(v.x, v.y, v.z));
                // Setting a velocity does not wake a sleeping body, so a settled fragment would
                // otherwise stay where it is.
                _fragments[i]->activate(true);
            }
        for (size_t i = 0; i < _runners.size(); ++i) {
            Runner& r = _runners[i];
            btTransform t = r.body->getWorldTransform();
            if (t.getOrigin().z() > kTrackEnd) {
                btVector3 s(RunnerStart(int(i)).x, RunnerStart(int(i)).y, RunnerStart(int(i)).z);
                t.setOrigin(s);
                // Bullet derives a kinematic body's velocity from the distance between this
                // transform and the current one. Left alone, the jump back would count as 380
                // units in 0.02 s, or 19,000 units per second.
                r.body->setInterpolationWorldTransform(t);
            } else {
                t.setOrigin(t.getOrigin() + btVector3(0, 0, kSpeed));
            }
            r.body->setWorldTransform(t);
            // The argument forces activation, which Bullet otherwise refuses for static and
            // kinematic bodies.
            r.body->activate(true);
            btTransform v = t;
            v.setOrigin(t.getOrigin() + btVector3(0, kRunnerVolume.y / 2, 0));
            r.volume->setWorldTransform(v);
            _world->updateSingleAabb(r.volume);
        }
        // With 0 substeps Bullet takes exactly one step of the given length instead of dividing
        // time into its own fixed steps, which matches one FixedStep.
        _world->stepSimulation(kStep, 0);
    }

private:
    // Both pointers are borrowed from `_objects`.
    struct Runner {
        btRigidBody* body;
        btCollisionObject* volume;
    };

    // Bullet takes half extents, hence the factor 0.5. `_shapes` owns the shape, and the returned
    // pointer stays valid as the vector grows.
    btCollisionShape* Box(const Vec3& size) {
        _shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        return _shapes.back().get();
    }
    // `body`: the id of the body a trigger follows, or 0.
    btCollisionObject* AddStatic(btCollisionShape* shape, const Vec3& at, bool trigger, int body) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->setActivationState(ISLAND_SLEEPING);
        o->setUserIndex(body);
        o->setUserIndex2(trigger ? kTrigger : 0);
        _world->addCollisionObject(o.get(), 1, -1);
        _objects.push_back(std::move(o));
        return _objects.back().get();
    }
    btRigidBody* AddBody(btCollisionShape* shape, const Vec3& at, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        if (!kinematic) shape->calculateLocalInertia(1, inertia);
        // Mass 0 marks a body Bullet must not move by forces. There is no motion state, so Step
        // reads and writes the world transform directly.
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : 1, nullptr, shape, inertia);
        auto b = std::make_unique<btRigidBody>(info);
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        if (kinematic) b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Counting starts at 1, which keeps 0 free for "no body": bricks get 1 to 300, fragments
        // 301 to 400, runners 401 to 403.
        b->setUserIndex(++_bodies);
        b->setUserIndex2(kinematic ? 0 : kDynamic);
        _world->addRigidBody(b.get(), 1, -1);
        btRigidBody* raw = b.get();
        _objects.push_back(std::move(b));
        return raw;
    }

    // Members are destroyed in reverse order, and Bullet keeps plain pointers to them: the filter,
    // dispatcher, broadphase and solver must stay above `_world`, and `_shapes` above `_objects`.
    RawFilter _filter;
    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
    std::vector<Runner> _runners;
    std::vector<btRigidBody*> _fragments;
    int _bodies = 0;
};

template <class Level> void WarmUp(Level& level) {
    for (int i = 0; i < kWarmUpSteps; ++i) level.Step(false);
}

// Sorts the caller's vector in place. For an even count it takes the upper of the two middle
// values, so 1, 2, 3, 4 gives 3; an empty vector gives 0.
double Median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Carries the medians from BM_SideBySide to main, which judges them after the benchmarks have run.
struct Verdict {
    const char* name;
    double engineMedianUs = 0;
    double bulletMedianUs = 0;
    bool measured = false;
};
// Indexed by the benchmark's argument: 0 is settled, 1 is busy.
Verdict g_verdicts[2] = {{"settled level"}, {"busy level"}};

} // namespace

static void BM_StepThroughEngineLayer(benchmark::State& state) {
    EngineLevel level;
    WarmUp(level);
    for (auto _ : state) level.Step(false);
}
BENCHMARK(BM_StepThroughEngineLayer)->Unit(benchmark::kMicrosecond);

static void BM_StepBulletAlone(benchmark::State& state) {
    BulletLevel level;
    WarmUp(level);
    for (auto _ : state) level.Step(false);
}
BENCHMARK(BM_StepBulletAlone)->Unit(benchmark::kMicrosecond);

// Alternates the two worlds step for step, so both see the same machine state. Argument 0: the
// fragments have settled and sleep; 1: they are thrown up every kKickEvery steps.
static void BM_SideBySide(benchmark::State& state) {
    bool busy = state.range(0) != 0;
    EngineLevel engineLevel;
    BulletLevel bulletLevel;
    WarmUp(engineLevel);
    WarmUp(bulletLevel);
    std::vector<double> engineUs, bulletUs;
    using Clock = std::chrono::steady_clock;
    int step = 0;
    for (auto _ : state) {
        // Kicks fall on steps 0, 60, 120 and so on, the first right after the warm-up, which has
        // none.
        bool kick = busy && step++ % kKickEvery == 0;
        auto t0 = Clock::now();
        engineLevel.Step(kick);
        auto t1 = Clock::now();
        bulletLevel.Step(kick);
        auto t2 = Clock::now();
        engineUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        bulletUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    Verdict& v = g_verdicts[busy ? 1 : 0];
    v.engineMedianUs = Median(engineUs);
    v.bulletMedianUs = Median(bulletUs);
    v.measured = true;
    state.counters["engine_median_us"] = v.engineMedianUs;
    state.counters["bullet_median_us"] = v.bulletMedianUs;
    state.counters["ratio"] = v.engineMedianUs / v.bulletMedianUs;
}
// The count is fixed so that both cases cover the same stretch: 20,000 steps move a runner 1,200
// units, a little over three laps, and the busy case kicks 334 times.
BENCHMARK(BM_SideBySide)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(20000);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bool ok = true;
    for (const Verdict& v : g_verdicts) {
        // A case left out by a command-line filter has no medians; it neither prints nor affects
        // the exit code.
        if (!v.measured) continue;
        double ratio = v.engineMedianUs / v.bulletMedianUs;
        // Both limits must hold: 160 us against Bullet's 150 us is a ratio of only 1.07, yet it is
        // over.
        bool within = ratio <= 1.2 && v.engineMedianUs <= 150;
        ok = ok && within;
        std::printf(
            "%s, step median: engine layer %.1f us, Bullet alone %.1f us, ratio %.3f (limits 1.2 and 150 us): %s\n",
            v.name, v.engineMedianUs, v.bulletMedianUs, ratio, within ? "within" : "OVER");
    }
    return ok ? 0 : 1;
}
