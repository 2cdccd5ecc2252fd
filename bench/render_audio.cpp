// CPU cost of the data the renderer and the sound device consume each frame: a busy particle
// effect, many trails, and the audio mix of many voices.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TrailRenderer.h"

#include <benchmark/benchmark.h>

using namespace wisp;

// 2,000 live particles, 1,000 born and 1,000 dying per second.
static void BM_ParticleStep(benchmark::State& state) {
    Engine engine;
    auto* fx = Entity::Create("fx")->AddComponent<ParticleEffect>();
    fx->maxParticles = 4000;
    fx->emissionRate = 1000;
    fx->startLifetime = 2;
    fx->gravityModifier = 1;
    fx->colorOverLifetime = Gradient(colors::White, colors::Clear);
    fx->Play();
    for (int i = 0; i < 150; ++i) fx->Simulate(1.0f / 60);
    for (auto _ : state) {
        fx->Simulate(1.0f / 60);
        benchmark::DoNotOptimize(fx->particles().data());
    }
    state.counters["particles"] = double(fx->particleCount());
}
BENCHMARK(BM_ParticleStep);

// 100 runners' trails in a frame.
static void BM_TrailFrame(benchmark::State& state) {
    Engine engine;
    std::vector<Entity*> runners;
    for (int i = 0; i < 100; ++i) {
        Entity* e = Entity::Create("runner");
        e->AddComponent<TrailRenderer>()->time = 1;
        runners.push_back(e);
    }
    float z = 0;
    for (auto _ : state) {
        z += 0.2f;
        for (Entity* e : runners) e->transform().SetPosition({0, 0, z});
        engine.Step();
    }
}
BENCHMARK(BM_TrailFrame);

// 64 spatial sources with two voices each, mixed against a listener every frame.
static void BM_AudioMixFrame(benchmark::State& state) {
    Engine engine;
    Entity::Create("listener")->AddComponent<AudioListener>();
    auto clip = std::make_shared<AudioClip>("loop", 44100, 1, 44100);
    for (int i = 0; i < 64; ++i) {
        Entity* e = Entity::Create("speaker");
        e->transform().SetPosition({float(i), 0, 3});
        auto* s = e->AddComponent<AudioSource>();
        s->spatialBlend = 1;
        s->rolloffMode = AudioRolloffMode::Custom;
        s->maxDistance = 50;
        s->loop = true;
        s->SetClip(clip);
        s->Play();
        s->PlayOneShot(clip);
    }
    AudioSystem& audio = AudioSystem::Get();
    for (auto _ : state) audio.EndFrame();
}
BENCHMARK(BM_AudioMixFrame);

static void BM_SphereMesh(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Mesh::CreatePrimitive(PrimitiveType::Sphere));
}
BENCHMARK(BM_SphereMesh);

BENCHMARK_MAIN();
