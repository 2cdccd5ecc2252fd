// 10,000 running tweens must advance in at most 1 ms per frame.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace wisp;

namespace {

constexpr int kTweens = 10000;

// A mix like a level's: moves, axis moves, rotations, scales and plain values, all endless.
void StartTweens(std::vector<float>& values) {
    values.assign(kTweens / 5, 0.0f);
    for (int i = 0; i < kTweens / 5; ++i) {
        Entity* e = Entity::Create("tweened");
        Transform& t = e->transform();
        float d = 0.5f + float(i % 7) * 0.25f;
        Tween::LocalMove(t, {0, 1, float(i % 3)}, d).SetLoops(-1, LoopType::Yoyo);
        Tween::Move(t, Tween::Axis::X, 2, d * 2).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutCubic);
        Tween::LocalRotate(t, {0, 360, 0}, d, RotateMode::FullTurns).SetRelative().SetLoops(-1);
        Tween::Scale(t, 1.4f, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
        float* v = &values[size_t(i)];
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1, d).SetLoops(-1, LoopType::Yoyo).SetTarget(e);
    }
}

void BM_AdvanceTweens(benchmark::State& state) {
    Engine engine;
    std::vector<float> values;
    StartTweens(values);
    engine.Step();
    TweenSystem& tweens = TweenSystem::Get();
    for (auto _ : state) {
        tweens.AdvanceTweens();
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = tweens.activeCount();
}
BENCHMARK(BM_AdvanceTweens)->Unit(benchmark::kMicrosecond);

// The same tweens inside whole frames of an otherwise idle engine.
void BM_FrameWithTweens(benchmark::State& state) {
    Engine engine;
    std::vector<float> values;
    StartTweens(values);
    for (auto _ : state) engine.Step();
    state.counters["tweens"] = TweenSystem::Get().activeCount();
}
BENCHMARK(BM_FrameWithTweens)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
