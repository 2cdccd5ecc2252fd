// The headless autopilot on every regular track at MEDIUM: each iteration builds the level,
// starts the run and plays it to the win. Reported per track: game seconds simulated per
// second of wall time (target: 1000 times real time or more), and per second of the process's
// CPU time, which a machine busy with other work leaves nearly as it is.
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/prefs/Preferences.h"
#include "engine/sdk/LocalAnalyticsSdk.h"
#include "game/autopilot/Autopilot.h"
#include "game/progression/DataManager.h"
#include "game/progression/DifficultyManager.h"
#include "game/progression/ResourcesManager.h"
#include "game/run/Game.h"
#include "game/run/Map.h"
#include "kit/core/KSManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

using namespace wisp;

namespace {

class HeadlessGame {
public:
    HeadlessGame() : _folder(std::filesystem::temp_directory_path() / "wisp_bench_autopilot") {
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        Preferences::Open(_folder);
        Application::Install(std::make_unique<HeadlessApplication>(ApplicationOptions{}));
        AnalyticsSdk::Install(std::make_unique<LocalAnalyticsSdk>(_folder / "analytics.jsonl"));
        Device::Get().SetScreenSize(1080, 2340);
        KSBootstrapper::ExecuteKSManager();
        engine.Step();
        SceneManager::LoadScene("Scenes/Game");
        engine.Step();
    }
    ~HeadlessGame() {
        engine.Quit();
        Preferences::Close();
        Resources::ClearCache();
        std::filesystem::remove_all(_folder);
    }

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
    // The autopilot from Home to the run's outcome; the state it ended in.
    States Play(int maxFrames = 60 * 180) {
        Autopilot pilot;
        Game& game = *KSBehaviour::GAME;
        for (int i = 0; i < maxFrames; ++i) {
            States s = game.state();
            if (s == States::Win || s == States::Lose) break;
            pilot.BeforeFrame();
            engine.Step(1.0 / 60.0);
        }
        return game.state();
    }

    Engine engine;

private:
    std::filesystem::path _folder;
};

}  // namespace

static void BM_AutopilotTrack(benchmark::State& state) {
    HeadlessGame program;
    const int level = int(state.range(0));
    double simulated = 0, wall = 0, cpu = 0;
    for (auto _ : state) {
        program.Build(level);
        const double start = Time::timeAsDouble();
        auto began = std::chrono::steady_clock::now();
        const std::clock_t cpuBegan = std::clock();
        States outcome = program.Play();
        cpu += double(std::clock() - cpuBegan) / CLOCKS_PER_SEC;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        simulated += Time::timeAsDouble() - start;
        if (outcome != States::Win) state.SkipWithError("the autopilot did not win");
    }
    state.SetLabel(KSBehaviour::GAME->map() ? KSBehaviour::GAME->map()->entity().name() : "");
    state.counters["game_s"] = simulated / double(state.iterations());
    state.counters["x_real_time"] = wall > 0 ? simulated / wall : 0;
    state.counters["x_cpu_time"] = cpu > 0 ? simulated / cpu : 0;
}
// Level 1 is the tutorial; levels 2 to 13 are the twelve regular tracks.
BENCHMARK(BM_AutopilotTrack)->DenseRange(2, 13)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
