// The headless autopilot on every regular track at MEDIUM: each iteration builds the level,
// starts the run and plays it to the win. Reported per track: game seconds simulated per
// second of wall time (target: 1000 times real time or more), and per second of the process's
// CPU time, which a machine busy with other work leaves nearly as it is.
#include "game/autopilot/Autopilot.h"
#include "bench/HeadlessGame.h"
#include "engine/core/Time.h"
#include "game/progression/DataManager.h"
#include "game/progression/DifficultyManager.h"
#include "game/progression/ResourcesManager.h"
#include "game/run/Game.h"
#include "game/run/Map.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace wisp;

namespace {

class AutopilotGame : public HeadlessGame {
public:
    AutopilotGame() : HeadlessGame("wisp_bench_autopilot") { engine.Step(); }
    // Level `level` built afresh at MEDIUM, as the first level after a launch.
    void Build(int level) {
        Game& game = *KSBehaviour::GAME;
        if (game.state() == States::Home) game.SetState(States::Playing);
        KSBehaviour::DATAMANAGER->SetLevel(level);
        KSBehaviour::DATAMANAGER->SetDifficulty(int(Difficulty::MEDIUM));
        game.adaptativeZone = 0;
        KSBehaviour::RESOURCESMANAGER->mapLast = nullptr;
        game.SetState(States::Home);
    }
    // The autopilot from Home to the run's outcome; the state it ended in. Only the frames of
    // the run itself count towards `run`: Home and the full-screen ads before it are not the
    // track's simulation (game time stands still under an ad).
    struct Timing {
        double simulated = 0, wall = 0, cpu = 0;
    };
    States Play(Timing& run, int maxFrames = 60 * 180) {
        Autopilot pilot;
        Game& game = *KSBehaviour::GAME;
        for (int i = 0; i < maxFrames; ++i) {
            States s = game.state();
            if (s == States::Win || s == States::Lose) break;
            const bool running = s == States::Playing || s == States::WillWin;
            const double start = Time::timeAsDouble();
            // The process's CPU clock is a system call of about a microsecond, a tenth of a
            // frame: read outside the wall-clock span, so the frame's speed leaves it out.
            const std::clock_t cpuBegan = std::clock();
            const auto began = std::chrono::steady_clock::now();
            pilot.BeforeFrame();
            engine.Step(1.0 / 60.0);
            const auto ended = std::chrono::steady_clock::now();
            if (!running) continue;
            run.cpu += double(std::clock() - cpuBegan) / CLOCKS_PER_SEC;
            run.wall += std::chrono::duration<double>(ended - began).count();
            run.simulated += Time::timeAsDouble() - start;
        }
        return game.state();
    }
};

}  // namespace

static void BM_AutopilotTrack(benchmark::State& state) {
    AutopilotGame program;
    const int level = int(state.range(0));
    AutopilotGame::Timing run;
    for (auto _ : state) {
        program.Build(level);
        if (program.Play(run) != States::Win) state.SkipWithError("the autopilot did not win");
    }
    const double simulated = run.simulated, wall = run.wall, cpu = run.cpu;
    state.SetLabel(KSBehaviour::GAME->map() ? KSBehaviour::GAME->map()->entity().name() : "");
    state.counters["game_s"] = simulated / double(state.iterations());
    state.counters["x_real_time"] = wall > 0 ? simulated / wall : 0;
    state.counters["x_cpu_time"] = cpu > 0 ? simulated / cpu : 0;
}
// Level 1 is the tutorial; levels 2 to 13 are the twelve regular tracks. Each is played 3 times,
// or WISP_AUTOPILOT_ITERATIONS times (more samples for a profiler).
static int Iterations() {
    const char* set = std::getenv("WISP_AUTOPILOT_ITERATIONS");
    return set && std::atoi(set) > 0 ? std::atoi(set) : 3;
}
BENCHMARK(BM_AutopilotTrack)->DenseRange(2, 13)->Iterations(Iterations())->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
