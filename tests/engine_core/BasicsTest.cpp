// Events, random numbers, handles and math conventions.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace wisp;

namespace {
// The two methods add different amounts, so the sum alone tells which of them was called.
struct Listener {
    int hits = 0;
    void OnValue(int v) { hits += v; }
    void Other(int) { hits += 100; }
};
}  // namespace

TEST(EventTest, AddAndRemoveByIdentity) {
    Event<int> e;
    Listener a, b;
    e.Add(&a, &Listener::OnValue);
    e.Add(&a, &Listener::Other);
    e.Add(&b, &Listener::OnValue);
    // A registration is identified by object and method together: a keeps Other, and b keeps the
    // same method that a lost.
    e.Remove(&a, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(a.hits, 100);
    EXPECT_EQ(b.hits, 1);
    e.Remove(&b, &Listener::Other);  // not registered: nothing happens
    EXPECT_EQ(e.Count(), 2u);
}

TEST(EventTest, ListenersChangedWhileRaising) {
    Event<> e;
    int first = 0, added = 0;
    // Declared before the listener, which captures it by reference; the id is only filled in when
    // Add returns.
    Event<>::ListenerId self = 0;
    self = e.Add([&] {
        ++first;
        e.Remove(self);
        // A listener added during a raise waits for the next one, so added is still 0 after the
        // first Invoke and 1 after the second.
        e.Add([&] { ++added; });
    });
    e.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 0);
    e.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 1);
}

TEST(EventTest, RemoveAllWhileIdleAndWhileRaising) {
    Event<> e;
    int calls = 0;
    for (int i = 0; i < 3; ++i) e.Add([&] { ++calls; });
    e.RemoveAll();
    e.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(e.Count(), 0u);
    // Removing all during a raise also silences listeners whose turn has not come: the one adding
    // 10 is not called and calls stays at 1.
    e.Add([&] {
        ++calls;
        e.RemoveAll();
    });
    e.Add([&] { calls += 10; });
    e.Invoke();
    EXPECT_EQ(calls, 1);
}

namespace {
// The same kind of listener as a component, whose lifetime the event can follow.
class Counter : public Component {
public:
    int hits = 0;
    void OnValue(int v) { hits += v; }
};
}  // namespace

// Listeners that are engine objects: dropped, never called, once torn down.
TEST(EventTest, ListenersOfDestroyedOwnersAreDropped) {
    Engine engine;
    Event<int> e;
    Counter* runner = Entity::Create("runner")->AddComponent<Counter>();
    Counter* menu = Entity::Create("menu")->AddComponent<Counter>();
    int lambdaHits = 0;
    e.Add(runner, &Counter::OnValue);
    e.Add(menu, &Counter::OnValue);
    // The component passed in front owns the lambda, so the lambda is dropped together with runner
    // although it does not touch it.
    e.Add(runner, [&](int v) { lambdaHits += v; });
    e.Invoke(1);
    EXPECT_EQ(runner->hits, 1);
    EXPECT_EQ(lambdaHits, 1);

    Destroy(&runner->entity());  // live until the end of the frame: still hears
    e.Invoke(2);
    EXPECT_EQ(lambdaHits, 3);
    // The end of this frame tears runner down, and both of its registrations go with it. Only that
    // of menu is left.
    engine.Step();
    EXPECT_EQ(e.Count(), 1u);
    e.Invoke(4);
    EXPECT_EQ(lambdaHits, 3);
    // menu heard all three raises: 1 + 2 + 4.
    EXPECT_EQ(menu->hits, 7);

    // One listener destroys another owner while the event is raised.
    Counter* victim = Entity::Create("victim")->AddComponent<Counter>();
    Event<int> raise;
    // victim is torn down in the middle of the raise, before its own turn, so its listener must be
    // skipped. The pointer is dead after this, which is why the check reads only the count.
    raise.Add([&](int) { DestroyImmediate(&victim->entity()); });
    raise.Add(victim, &Counter::OnValue);
    raise.Invoke(1);
    EXPECT_EQ(raise.Count(), 1u);
}

TEST(EventTest, RemovalByIdentityOfComponents) {
    Engine engine;
    Event<int> e;
    Counter* a = Entity::Create("a")->AddComponent<Counter>();
    Counter* b = Entity::Create("b")->AddComponent<Counter>();
    e.Add(a, &Counter::OnValue);
    e.Add(b, &Counter::OnValue);
    e.Add(b, &Counter::OnValue);
    // b was added twice and loses one registration, so it hears each raise once from here on.
    e.Remove(b, &Counter::OnValue);  // one registration, the latest
    e.Invoke(1);
    EXPECT_EQ(b->hits, 1);
    e.Remove(a, &Counter::OnValue);
    e.Invoke(1);
    EXPECT_EQ(a->hits, 1);
    EXPECT_EQ(b->hits, 2);
}

TEST(RandomTest, RangesAndSeeds) {
    Random::Seed(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Value());
    // The same seed has to replay the same sequence, value for value.
    Random::Seed(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Value(), first[size_t(i)]);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        // The integer range leaves out its upper end, while the float range below may return
        // either end.
        int r = Random::Range(2, 5);
        EXPECT_GE(r, 2);
        EXPECT_LT(r, 5);
        seen.insert(r);
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // A thousand draws are enough to see 2, 3 and 4, so no allowed value is left out.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Random::Range(7, 7), 7);
    // A range that is empty or reversed yields its first argument.
    EXPECT_EQ(Random::Range(7, 3), 7);
}

TEST(HandleTest, InstanceIdsAreUniqueAndHandlesNeverResolveReusedSlots) {
    Engine engine;
    Entity* a = Entity::Create("a");
    int32_t idA = a->GetInstanceID();
    Ref<Entity> ha(a);
    DestroyImmediate(a);
    Entity* b = Entity::Create("b");  // may take the freed slot
    // The id must be new even if the slot is not, or the handle to a would come to life again as
    // b.
    EXPECT_NE(b->GetInstanceID(), idA);
    EXPECT_FALSE(ha);
    EXPECT_EQ(Ref<Entity>(b).Get(), b);
}

TEST(MathTest, Conventions) {
    // Positive yaw turns clockwise seen from above: forward becomes right.
    Vec3 turned = math::Euler(0, 90, 0) * math::Forward();
    EXPECT_NEAR(turned.x, 1, 1e-5);
    EXPECT_NEAR(turned.z, 0, 1e-5);
    // z, then x, then y.
    Quat q = math::Euler(30, 40, 50);
    // Quaternion products apply from right to left, so the roll about z stands last.
    Quat manual =
        math::AngleAxis(40, math::Up()) * math::AngleAxis(30, math::Right()) * math::AngleAxis(50, math::Forward());
    EXPECT_LT(math::Angle(q, manual), 0.01f);
    Vec3 e = math::ToEuler(q);
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 40, 1e-3);
    EXPECT_NEAR(e.z, 50, 1e-3);
    // A vector too short to have a usable direction becomes zero instead of being blown up to
    // length 1.
    EXPECT_EQ(math::Normalized(Vec3(0.000001f, 0, 0)), Vec3(0));
    EXPECT_NEAR(math::SignedAngle(math::Forward(), math::Right(), math::Up()), 90, 1e-4);
    Quat look = math::LookRotation({1, 0, 0});
    EXPECT_NEAR((look * math::Forward()).x, 1, 1e-5);
    // The step is capped at 30 of the 90 degrees asked for.
    EXPECT_NEAR(math::Angle(math::RotateTowards(math::Identity(), math::Euler(0, 90, 0), 30), math::Identity()), 30,
                1e-3);
}

// Animation curves rebuild rotations from Euler angles every frame: leaving out the axes at zero
// must give the very bits of the full product, zero signs included, or replays drift.
TEST(MathTest, EulerWithAxesAtZeroIsBitForBitTheFullProduct) {
    // Twelve angles on three axes give 1728 combinations, among them zero on any set of axes,
    // negative angles, more than a full turn, and one close to zero.
    const float angles[] = {0, 30, -30, 90, -90, 180, -180, 270, 359.5f, 718.6f, -326.8f, 1e-7f};
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                const Quat full =
                    math::AngleAxis(y, math::Up()) * math::AngleAxis(x, math::Right()) * math::AngleAxis(z, math::Forward());
                const Quat q = math::Euler(x, y, z);
                // Signs are compared apart because == treats 0 and -0 as equal.
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ(std::signbit(q[i]), std::signbit(full[i])) << x << " " << y << " " << z << " [" << i << "]";
                EXPECT_EQ(q, full) << x << " " << y << " " << z;
            }
}

TEST(TransformTest, WorldPlacementFollowsEveryChangeAlongTheChain) {
    Engine engine;
    Entity* root = Entity::Create("Root");
    Entity* middle = Entity::Create("Middle", root);
    Entity* leaf = Entity::Create("Leaf", middle);
    leaf->transform().SetLocalPosition({0, 0, 1});
    // Reading the position first matters: a value kept from this read would be stale after the
    // changes below.
    EXPECT_EQ(leaf->transform().position(), Vec3(0, 0, 1));
    root->transform().SetLocalPosition({5, 0, 0});  // two levels up, after the leaf was read
    EXPECT_EQ(leaf->transform().position(), Vec3(5, 0, 1));
    // The scale of the middle entity doubles the leaf's local offset, from 1 to 2 along z, while
    // the root's x is untouched.
    middle->transform().SetLocalScale(Vec3(2));
    EXPECT_EQ(leaf->transform().position(), Vec3(5, 0, 2));
    Entity* other = Entity::Create("Other");
    other->transform().SetLocalPosition({0, 3, 0});
    // With false the local values stay, so the leaf moves to the new parent's (0, 3, 0) plus its
    // scaled offset of 2.
    middle->SetParent(other, false);  // a new chain with older stamps of its own
    EXPECT_EQ(leaf->transform().position(), Vec3(0, 3, 2));
    other->transform().SetLocalRotation(math::AngleAxis(90, math::Up()));
    // A quarter turn about up carries the offset of 2 from z to x.
    Vec3 turned = leaf->transform().position();
    EXPECT_NEAR(turned.x, 2, 1e-5f);
    EXPECT_NEAR(turned.z, 0, 1e-5f);
}
