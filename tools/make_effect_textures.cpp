// Draws the effects' textures into content/Effects/Textures/: the ice beam's streaks, which
// repeat along the beam, and the noise that breaks them up. Both tile seamlessly.
//
//   cmake --build build/release --target make_effect_textures && build/release/tools/make_effect_textures content
//
// A fixed seed: a re-run gives the same files.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Sums of whole-period waves, so the picture wraps at both edges.
float Waves(float u, float v, const std::vector<float>& phases) {
    float sum = 0, weight = 0;
    for (size_t i = 0; i < phases.size(); ++i) {
        const float k = float(i + 1), w = 1 / k;
        sum += w * std::sin(kTwoPi * (k * u + float(i % 3) * v) + phases[i]) *
               std::cos(kTwoPi * (float(i % 2 + 1) * v) + phases[i] * 0.5f);
        weight += w;
    }
    return 0.5f + 0.5f * sum / weight;
}

bool Write(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_effect_textures <content folder>\n");
        return 2;
    }
    const std::filesystem::path out = std::filesystem::path(argv[1]) / "Effects" / "Textures";
    std::filesystem::create_directories(out);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> phase(0, kTwoPi);
    std::vector<float> phases(6);
    for (float& p : phases) p = phase(rng);

    // Beam: u runs along the beam, v across it; a bright core fading to the edges, streaked.
    const int bw = 128, bh = 32;
    std::vector<uint8_t> beam(size_t(bw * bh * 4));
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            const float u = float(x) / bw, v = (float(y) + 0.5f) / bh;
            const float core = std::exp(-std::pow((v - 0.5f) * 5, 2));
            const float streak = 0.6f + 0.4f * Waves(u, 0, phases);
            const float a = std::clamp(core * streak, 0.0f, 1.0f);
            uint8_t* p = &beam[size_t((y * bw + x) * 4)];
            p[0] = uint8_t(255 * (0.75f + 0.25f * core));
            p[1] = uint8_t(255 * (0.9f + 0.1f * core));
            p[2] = 255;
            p[3] = uint8_t(255 * a);
        }
    // Noise: soft grey blotches.
    const int n = 64;
    std::vector<uint8_t> noise(size_t(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const auto g = uint8_t(255 * Waves(float(x) / n, float(y) / n, phases));
            uint8_t* p = &noise[size_t((y * n + x) * 4)];
            p[0] = p[1] = p[2] = g;
            p[3] = 255;
        }
    return Write(out / "IceBeam.png", bw, bh, beam) && Write(out / "IceNoise.png", n, n, noise) ? 0 : 1;
}
