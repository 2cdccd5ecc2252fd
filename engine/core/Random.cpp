/*
 * Draws integers and floats from one shared Mersenne Twister, created on first use from the stored
 * seed.
 */
#include "engine/core/Random.h"

namespace wisp {
namespace {
uint32_t g_seed = 5489u;
}

std::mt19937& Random::Generator() {
    static std::mt19937 gen(g_seed);
    return gen;
}

void Random::Seed(uint32_t seed) {
    g_seed = seed;
    Generator().seed(seed);
}

uint32_t Random::CurrentSeed() { return g_seed; }
uint32_t Random::NextUInt() { return Generator()(); }

int Random::Range(int min, int max) {
    // An empty range returns without a draw, leaving the sequence where it was.
    if (max <= min) return min;
    // Widened because the span may not fit an int: -2000000000 to 2000000000 spans 4000000000.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(NextUInt() % span));
}

float Random::Value() { return float(double(NextUInt()) / 4294967295.0); }

float Random::Range(float min, float max) {
    float r = min + (max - min) * Value();
    return r > max && max >= min ? max : r;
}

} // namespace wisp
