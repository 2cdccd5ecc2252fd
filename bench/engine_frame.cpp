// Frame cost of a populated scene, heap allocations in a steady-state frame, and
// instantiation of a large template.
#include "engine/content/Reflection.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include "CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

using namespace wisp;

namespace {

// Update is empty, so the frame benchmark times the engine's own work of visiting 4,000 components
// rather than anything they do.
class Idle : public Component {
public:
    WISP_TYPE(Idle, Component)
    void Update() override {}
};

// Gives the template a reference between entities to resolve; the JSON below sets `other` and
// leaves `value` at its default.
class Linked : public Component {
public:
    WISP_TYPE(Linked, Component)
    Ref<Entity> other;
    float value = 0;
};

}  // namespace

WISP_FIELDS(Idle)
WISP_FIELDS(Linked, other, value)

static void BM_FrameOf2000Entities(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 2000; ++i) {
        Entity* e = Entity::Create("e");
        e->AddComponent<Idle>();
        e->AddComponent<Idle>();
    }
    // These frames run before the counter is read, so allocations made while the components start
    // are not charged to the steady state.
    engine.RunFrames(3);  // starts, list built
    long before = g_allocations.load();
    for (auto _ : state) engine.Step(1.0 / 60.0);
    long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    if (allocations != 0) state.SkipWithError("a steady-state frame allocated on the heap");
}
BENCHMARK(BM_FrameOf2000Entities)->Unit(benchmark::kMicrosecond);

static void BM_Instantiate500EntityTemplate(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("wisprun-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Prefabs");
    // 500 entities: a root with 499 children; 200 of them refer to a sibling.
    Json root = {{"name", "Root"}, {"children", Json::array()}};
    for (int i = 1; i < 500; ++i) {
        Json child = {{"name", "c" + std::to_string(i)}, {"components", Json::array({{{"type", "Idle"}}})}};
        // The names run backwards from the end: c1 refers to c499 and c200 to c300. Each target is
        // therefore a different, later sibling and never the entity itself.
        if (i <= 200) child["components"].push_back({{"type", "Linked"}, {"other", "@c" + std::to_string(500 - i)}});
        root["children"].push_back(child);
    }
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(dir / "Prefabs/Big.template.json") << root.dump();
    Resources::SetRoot(dir);
    Engine engine;
    auto t = Resources::Load<Template>("Prefabs/Big");
    if (!t) {
        state.SkipWithError("template did not load");
        return;
    }
    for (auto _ : state) {
        Entity* e = Instantiate(*t);
        // Destruction is left out of the timing, yet happens in each pass so that instances don't
        // pile up.
        state.PauseTiming();
        DestroyImmediate(e);
        state.ResumeTiming();
    }
    Resources::ClearCache();
    fs::remove_all(dir);
}
BENCHMARK(BM_Instantiate500EntityTemplate)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
