// Cost of one persisted write followed by its read through the kit's store.
#include "engine/prefs/Preferences.h"
#include "kit/core/ADataManager.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

// The value rises with each pass, so a write never repeats the number stored just before it.
static void BM_SetIntThenGetInt(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        ks::ADataManager::SetInt("LEVEL", ++value);
        benchmark::DoNotOptimize(ks::ADataManager::GetInt("LEVEL", 0));
    }
}
BENCHMARK(BM_SetIntThenGetInt)->Unit(benchmark::kMicrosecond);

// The store is opened before the benchmarks use it and closed before its folder is removed. The
// process id in the name keeps benchmarks running side by side apart.
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("wisprun-bench-prefs-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    wisp::Preferences::Open(folder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wisp::Preferences::Close();
    fs::remove_all(folder);
    return 0;
}
