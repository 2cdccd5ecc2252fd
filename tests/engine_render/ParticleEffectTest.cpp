/*
 * Checks the life cycle of a particle effect: playing, stopping, looping, bursts, colour and
 * restarting with its entity. The fixture turns off automatic play and sets round numbers, so the
 * expected counts follow from rate, lifetime and elapsed time. Tests advance the engine, or
 * simulate the effect directly, and then look at its particles.
 */
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEffect.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {
struct Particles : testing::Test {
    Engine engine;
    Entity* entity = Entity::Create("fx");
    // This initialiser uses the entity, so the member has to stay declared after it.
    ParticleEffect* fx = [this] {
        auto* e = entity->AddComponent<ParticleEffect>();
        e->playOnAwake = false;
        e->startLifetime = 1;
        e->emissionRate = 20;
        e->duration = 2;
        return e;
    }();
};
} // namespace

TEST_F(Particles, PlayEmitsAndStopLetsParticlesDieOut) {
    engine.RunFrames(3);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->particleCount(), 0);

    fx->Play();
    EXPECT_TRUE(fx->isPlaying());
    engine.Advance(0.5);
    // 20 per second for 0.5 s gives 10; the tolerance of 1 covers where the frames happen to fall.
    EXPECT_NEAR(fx->particleCount(), 10, 1);

    fx->Stop();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_FALSE(fx->isEmitting());
    EXPECT_GT(fx->particleCount(), 0);
    EXPECT_TRUE(fx->IsAlive());
    // Longer than the 1 s lifetime, so even a particle born just before the stop is gone.
    engine.Advance(1.1);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(Particles, OneOffEffectEndsAfterItsLastParticleAndLoopKeepsGoing) {
    fx->loop = false;
    fx->Play();
    // Emission ends at 2 s, and the last particles live until about 3 s: still playing at 2.5 s,
    // finished at 3.1 s.
    engine.Advance(2.5);
    EXPECT_FALSE(fx->isEmitting());
    EXPECT_TRUE(fx->isPlaying()); // particles from the end of the cycle still live
    engine.Advance(0.6);
    EXPECT_FALSE(fx->isPlaying());

    fx->loop = true;
    fx->Play();
    engine.Advance(5.0);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_NEAR(fx->particleCount(), 20, 2); // a steady state of rate × lifetime
}

TEST_F(Particles, BurstAtEveryCycleStartAndPlayWhilePlayingChangesNothing) {
    fx->emissionRate = 0;
    fx->burstCount = 5;
    fx->Play();
    // The burst comes with Play itself, before any frame has run.
    EXPECT_EQ(fx->particleCount(), 5);
    fx->Play();
    EXPECT_EQ(fx->particleCount(), 5);
    engine.Advance(2.05); // the next cycle bursts again after the first particles died
    EXPECT_EQ(fx->particleCount(), 5);
    fx->maxParticles = 3;
    // Five particles already exceed the new limit of 3, so none is added, but the living ones are
    // not removed either.
    fx->Emit(10);
    EXPECT_EQ(fx->particleCount(), 5);
}

TEST_F(Particles, ColourFollowsTheGradientOverLifetime) {
    fx->emissionRate = 0;
    fx->startColor = {1, 0.5f, 1, 1};
    fx->colorOverLifetime = Gradient(colors::White, Color(0, 0, 0, 0));
    fx->Emit(1);
    fx->Simulate(0.25f);
    Color c = fx->particles().front().color;
    // A quarter through the 1 s lifetime the gradient stands at 0.75, which multiplies the start
    // colour: green is 0.5 × 0.75 = 0.375.
    EXPECT_NEAR(c.r, 0.75f, 1e-4f);
    EXPECT_NEAR(c.g, 0.375f, 1e-4f);
    EXPECT_NEAR(c.a, 0.75f, 1e-4f);
}

TEST_F(Particles, SameSeedSameParticlesAndWorldSpaceParticlesStayBehind) {
    auto run = [this](uint32_t seed) {
        // Seeded before each emission, so the four positions depend on the seed alone.
        Random::Seed(seed);
        Entity* e = Entity::Create("copy");
        auto* p = e->AddComponent<ParticleEffect>();
        p->playOnAwake = false;
        p->shape = ParticleShape::Sphere;
        p->simulationSpace = SimulationSpace::World;
        p->Emit(4);
        std::vector<Vec3> out;
        for (auto& particle : p->particles()) out.push_back(particle.position);
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));

    fx->emissionRate = 0;
    // Without speed or radius the particle sits exactly where the entity was when it was emitted.
    fx->startSpeed = 0;
    fx->shapeRadius = 0;
    fx->simulationSpace = SimulationSpace::World;
    entity->transform().SetPosition({10, 0, 0});
    fx->Emit(1);
    entity->transform().SetPosition({20, 0, 0});
    engine.Step();
    EXPECT_EQ(fx->particles().front().position, Vec3(10, 0, 0));
}

TEST_F(Particles, PlayOnAwakeStartsOnTheFirstFrameAndOnEveryReactivation) {
    Entity* e = Entity::Create("smoke");
    auto* smoke = e->AddComponent<ParticleEffect>();
    EXPECT_FALSE(smoke->isPlaying());
    engine.Step();
    EXPECT_TRUE(smoke->isPlaying());

    // Deactivating removes the living particles at once, and reactivating starts play without
    // waiting for a frame.
    e->SetActive(false);
    EXPECT_FALSE(smoke->isPlaying());
    EXPECT_EQ(smoke->particleCount(), 0);
    e->SetActive(true);
    EXPECT_TRUE(smoke->isPlaying());
}
