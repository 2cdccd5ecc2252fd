// A run of the game scene: heap allocations in a steady-state frame while the runners race,
// the same with the beam, lightning and board powers at work, and the cost of entering Home
// (the previous level cleared, the next one built).
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Transform.h"
#include "game/characters/Character.h"
#include "game/characters/Hero.h"
#include "game/characters/Player.h"
#include "game/progression/ResourcesManager.h"
#include "game/run/Game.h"
#include "game/powers/Surfer.h"
#include "game/run/Map.h"

#include "bench/HeadlessGame.h"
#include "tests/support/HeapCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

using namespace wisp;

namespace {

// The program at Home on the developer track, the banner off.
class GameProgram : public HeadlessGame {
public:
    GameProgram() : HeadlessGame("wisp_bench_game_frame", false) {
        _track = Resources::Load<Template>("Dev/RunTrack");
        Pin();
        engine.RunFrames(2);
    }
    Game& game() { return *KSBehaviour::GAME; }
    void Pin() { KSBehaviour::RESOURCESMANAGER->mapLast = _track; }
    // Takes every runner back 20 units, so the race never reaches the finish line.
    void Rewind() {
        Map& map = *game().map();
        for (Character* c : {KSBehaviour::PLAYER->character.Get(), map.AI1.Get(), map.AI2.Get()}) {
            Vec3 p = c->transform().position();
            if (p.z > 24) c->transform().SetPosition({p.x, p.y, p.z - 20});
        }
    }

private:
    std::shared_ptr<Template> _track;
};

}  // namespace

// Frames of the race after 8 s of warm-up (every runner moving, footsteps sounding, the ads
// loaded: the run as it goes on), counting their heap allocations; `what` names the frames.
static void MeasureRaceFrames(GameProgram& program, benchmark::State& state, const char* what) {
    for (int i = 0; i < 60 * 8; ++i) {
        program.Rewind();
        program.engine.Step(1.0 / 60.0);
    }
    long allocations = 0;
    for (auto _ : state) {
        allocations += test::CountAllocations([&] {
            program.Rewind();
            program.engine.Step(1.0 / 60.0);
        });
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    if (program.game().state() != States::Playing) state.SkipWithError("the run ended during the benchmark");
    if (allocations != 0) state.SkipWithError((std::string("a steady-state frame ") + what + " allocated on the heap").c_str());
}

static void BM_RunFrame(benchmark::State& state) {
    GameProgram program;
    program.game().SetState(States::Playing);
    MeasureRaceFrames(program, state, "of a run");
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond);

// The player runs as IceQueen with the beam on, one rival as Electro scanning for targets
// around it, the other as SilverSurfer with its board counting down. Laying a piece or a bolt
// makes an entity, so the board's interval is stretched past the measured frames.
static void BM_PowersFrame(benchmark::State& state) {
    GameProgram program;
    program.game().SetState(States::Playing);
    Map& map = *program.game().map();
    for (auto [runner, type] : {std::pair{KSBehaviour::PLAYER->character.Get(), HeroType::IceQueen},
                                std::pair{map.AI1.Get(), HeroType::Electro},
                                std::pair{map.AI2.Get(), HeroType::SilverSurfer}}) {
        runner->LockPortal(type);
        runner->SetHero(type);
    }
    program.engine.Step(1.0 / 60.0);
    Surfer* board = map.AI2->hero ? map.AI2->hero->GetComponent<Surfer>() : nullptr;
    if (!board) {
        state.SkipWithError("the SilverSurfer model has no board");
        return;
    }
    board->cd = 0;
    board->cdReset = 1e6f;
    MeasureRaceFrames(program, state, "with the powers");
    if (!KSBehaviour::PLAYER->character->hero || !map.AI1->hero || !map.AI2->hero)
        state.SkipWithError("a runner lost its hero during the benchmark");
}
BENCHMARK(BM_PowersFrame)->Unit(benchmark::kMicrosecond);

// Leaving a run with Back: the state write that builds the next level and the frame that
// tears the previous one down. Target: 2 ms.
static void BM_EnterHome(benchmark::State& state) {
    GameProgram program;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        program.game().SetState(States::Playing);
        program.engine.Step();
        program.Pin();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        program.game().SetState(States::Home);
        program.engine.Step();
        worst = std::max(worst,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_EnterHome)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
