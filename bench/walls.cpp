// A brick wall bursting in the game scene during a run: the frame in which its 60 bricks are set
// free and thrown, and the frames after it while they fly and land. Target: 2 ms each. Also
// reported: how many bricks the physics still simulates at the end (thrown pieces leave it once
// they drop off the track or come to rest).
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/hazards/Wall.h"
#include "game/progression/ResourcesManager.h"
#include "game/run/Game.h"
#include "game/run/Map.h"

#include "bench/HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace wisp;

namespace {

constexpr int kFollowingFrames = 45;
constexpr float kWallAt = 26;

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// A run on the developer track with the banner off; the runners are kept short of the wall.
class WallProgram : public HeadlessGame {
public:
    WallProgram() : HeadlessGame("wisp_bench_walls", false) {
        _track = Resources::Load<Template>("Dev/RunTrack");
        _wall = Resources::Load<Template>("Tracks/Props/Wall");
        KSBehaviour::RESOURCESMANAGER->mapLast = _track;
        engine.RunFrames(2);
        game().SetState(States::Playing);
        engine.RunFrames(30);
    }
    Game& game() { return *KSBehaviour::GAME; }
    void Frame() {
        Map& map = *game().map();
        for (Character* c : {KSBehaviour::PLAYER->character.Get(), map.AI1.Get(), map.AI2.Get()}) {
            Vec3 p = c->transform().position();
            if (p.z > kWallAt - 8) c->transform().SetPosition({p.x, p.y, p.z - 12});
        }
        engine.Step(1.0 / 60.0);
    }
    // A wall across the track, scaled to its width of 3, left to settle.
    Wall& StandWall() {
        Entity* root = Instantiate(*_wall, &game().map()->entity(), {0, 0, kWallAt}, Quat(1, 0, 0, 0));
        root->transform().SetLocalScale({3 / 4.5f, 1, 1});
        for (int i = 0; i < 10; ++i) Frame();
        return *root->GetComponent<Wall>();
    }

private:
    std::shared_ptr<Template> _track, _wall;
};

}  // namespace

static void BM_WallExplosion(benchmark::State& state) {
    WallProgram program;
    double burst = 0, worstBurst = 0, worstAfter = 0, after = 0;
    long frames = 0, simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Wall& wall = program.StandWall();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        wall.Explode();
        program.Frame();
        const double first = Milliseconds(start);
        burst += first;
        worstBurst = std::max(worstBurst, first);
        for (int i = 0; i < kFollowingFrames; ++i) {
            auto frame = std::chrono::steady_clock::now();
            program.Frame();
            const double ms = Milliseconds(frame);
            after += ms;
            worstAfter = std::max(worstAfter, ms);
            ++frames;
        }
        state.PauseTiming();
        for (const Ref<Entity>& brick : wall.briks) {
            const RigidBody* body = brick->GetComponent<RigidBody>();
            simulated += body->enabled() && !body->isKinematic();
        }
        Destroy(&wall.entity());
        program.Frame();
        state.ResumeTiming();
    }
    state.counters["burst_frame_ms"] = burst / double(state.iterations());
    state.counters["burst_frame_worst_ms"] = worstBurst;
    state.counters["following_frame_ms"] = after / double(frames);
    state.counters["following_frame_worst_ms"] = worstAfter;
    state.counters["bricks_simulated_after"] = double(simulated) / double(state.iterations());
    if (program.game().state() != States::Playing) state.SkipWithError("the run ended during the benchmark");
}
BENCHMARK(BM_WallExplosion)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
