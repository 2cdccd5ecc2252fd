#pragma once
// The one engine-wide generator; a seed reproduces every draw of a run.
#include <cstdint>
#include <random>

namespace wisp {

class Random {
public:
    static void Seed(uint32_t seed);
    static uint32_t CurrentSeed();
    // min <= r < max; min when max <= min.
    static int Range(int min, int max);
    // min <= r <= max.
    static float Range(float min, float max);
    // [0, 1], both ends included.
    static float Value();
    static uint32_t NextUInt();
    // A seed for a fresh generator, drawn from the engine's.
    static uint32_t DrawSeed() { return NextUInt(); }

private:
    static std::mt19937& Generator();
};

} // namespace wisp
