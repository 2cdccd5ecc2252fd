// Synthesises the game's sound effects and its music loop into content/Sounds/.
//
//   cmake --build build/release --target make_sounds && build/release/tools/make_sounds content
//
// Everything is generated from a fixed seed, so a re-run gives the same files.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds each sound as a mono float buffer in memory and saves it through libsndfile. The sound
// functions layer short voices into a buffer with Add, which mixes by summing, so levels may pass
// 1 until Write scales the finished buffer. Noise draws from one shared generator, so the order in
// which sounds are built affects their samples. main runs the sounds in a fixed sequence and stops
// at the first file that cannot be opened.
constexpr int kRate = 22050;
constexpr float kTau = 2 * std::numbers::pi_v<float>;

using Samples = std::vector<float>;

// Shared by every noisy voice: adding, removing or reordering noise draws changes the noise in all
// sounds built afterwards.
std::mt19937 g_rng(20240611);
float Noise() { return std::uniform_real_distribution<float>(-1, 1)(g_rng); }

Samples Silence(float seconds) { return Samples(size_t(seconds * kRate), 0.0f); }

// Adds `voice(t, age)` from `start` for `seconds`, shaped by a quick attack and an exponential decay.
void Add(Samples& out, float start, float seconds, float decay, const std::function<float(float)>& voice) {
    // Times truncate to whole samples, so a start of 0.5 s is index 11025. The buffer grows when a
    // voice runs past its end, which lets Melody begin with an empty one.
    size_t from = size_t(start * kRate), count = size_t(seconds * kRate);
    if (out.size() < from + count) out.resize(from + count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / kRate;
        // The first factor ramps up over 4 ms (about 88 samples) and the last ramps down over the
        // final 10 ms, so neither edge clicks. Between them, decay is the time to fall to about
        // 37%.
        float envelope = std::min(t / 0.004f, 1.0f) * std::exp(-t / decay) * std::min((seconds - t) / 0.01f, 1.0f);
        out[from + i] += envelope * voice(t);
    }
}

// A one-pole low-pass, for softening noise.
void LowPass(Samples& s, float cutoff) {
    // Each output moves a fraction a towards its input; a cutoff of 900 gives a of about 0.23. A
    // lower cutoff gives a smaller step and a duller sound.
    float a = 1 - std::exp(-kTau * cutoff / kRate), y = 0;
    for (float& x : s) x = y += a * (x - y);
}

void Normalize(Samples& s, float peak) {
    float m = 0;
    for (float x : s) m = std::max(m, std::abs(x));
    // An empty or silent buffer has no peak, and scaling it would divide by zero.
    if (m > 0)
        for (float& x : s) x *= peak / m;
}

// Twelve semitones double the frequency: 3 gives about 523 Hz, -21 about 131 Hz.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f); }
// Phase counts whole cycles, not radians: 0 gives -1 and 0.5 gives 1.
float Triangle(float phase) { return 4 * std::abs(phase - std::floor(phase + 0.5f)) - 1; }
float Pulse(float phase, float width) { return phase - std::floor(phase) < width ? 0.6f : -0.6f; }

Samples Boots() {
    Samples s = Silence(0.09f);
    Add(s, 0, 0.09f, 0.02f, [](float t) { return Noise() * 0.7f + std::sin(kTau * 90 * t); });
    LowPass(s, 900);
    return s;
}

Samples BreakRock() {
    Samples s = Silence(0.6f);
    Add(s, 0, 0.6f, 0.12f, [](float) { return Noise(); });
    // Filtering here softens only the noise bed; the thump and debris added afterwards keep their
    // edge.
    LowPass(s, 1400);
    // Because t also multiplies the falling term, the heard pitch is 70 - 80t, dropping from 70 Hz
    // to 42 Hz over 0.35 s.
    Add(s, 0, 0.35f, 0.08f, [](float t) { return 0.8f * std::sin(kTau * (70 - 40 * t) * t); });
    for (int k = 0; k < 6; ++k)  // falling debris
        Add(s, 0.08f + 0.07f * float(k), 0.05f, 0.012f, [](float) { return 0.4f * Noise(); });
    return s;
}

Samples BreakMetal() {
    Samples s = Silence(0.8f);
    // Inharmonic partials ring like struck steel.
    const float partials[] = {523, 1187, 1741, 2399, 3150};
    for (int i = 0; i < 5; ++i) {
        float f = partials[i];
        // Higher partials start quieter and die sooner: the fifth has a fifth of the first one's
        // level and decay time.
        Add(s, 0, 0.8f, 0.25f / float(i + 1), [f, i](float t) { return std::sin(kTau * f * t) / float(i + 1); });
    }
    Add(s, 0, 0.05f, 0.01f, [](float) { return 0.6f * Noise(); });
    return s;
}

Samples Sweep(float from, float to, float seconds) {
    Samples s = Silence(seconds);
    float phase = 0;
    // The voice keeps a running phase, so it relies on Add calling it exactly once per sample in
    // time order.
    Add(s, 0, seconds, seconds * 0.6f, [&](float t) {
        // Pitch moves by equal ratios, so 300 to 1200 passes 600 halfway. Both ends must be above
        // zero.
        float f = from * std::pow(to / from, t / seconds);
        phase += f / kRate;
        return std::sin(kTau * phase) * 0.7f + 0.3f * std::sin(kTau * phase * 2.01f) * std::sin(kTau * 7 * t);
    });
    return s;
}

Samples Melody(const std::vector<std::pair<int, float>>& notes, float step, float decay) {
    Samples s;
    float at = 0;
    for (auto [note, beats] : notes) {
        float f = Note(note);
        // Each note rings 0.3 s beyond its slot and overlaps the next, while at advances by the
        // slot alone.
        Add(s, at, step * beats + 0.3f, decay,
            [f](float t) { return 0.6f * Triangle(f * t) + 0.25f * std::sin(kTau * 2 * f * t) * std::exp(-t * 6); });
        at += step * beats;
    }
    return s;
}

// Eight bars at 120 beats per minute: a bright pulse lead over a triangle bass and soft noise
// hats, made to loop seamlessly.
Samples Theme() {
    constexpr float beat = 0.5f;
    Samples s = Silence(32 * beat);
    // Semitones from A4. Roots per bar: C, C, F, F, Eb, Eb, G, G.
    const int bass[8] = {-21, -21, -16, -16, -18, -18, -14, -14};
    const int lead[32] = {3, 7,  10, 7,  3, 7,  12, 10, 8,  12, 15, 12, 8,  12, 15, 17,
                          6, 10, 13, 10, 6, 10, 15, 13, 10, 13, 17, 15, 13, 10, 8,  7};
    for (int bar = 0; bar < 8; ++bar) {
        for (int b = 0; b < 4; ++b) {
            float at = float(bar * 4 + b) * beat;
            float fb = Note(bass[bar]);
            Add(s, at, beat, 0.3f, [fb](float t) { return 0.5f * Triangle(fb * t); });
            float fl = Note(lead[bar * 4 + b]);
            // The lead stops a tenth of a beat early, leaving a 50 ms gap that separates repeated
            // notes.
            Add(s, at, beat * 0.9f, 0.25f, [fl](float t) { return 0.22f * Pulse(fl * t, 0.25f); });
            Add(s, at + beat / 2, 0.04f, 0.01f, [](float) { return 0.12f * Noise(); });
        }
    }
    s.resize(size_t(32 * beat * kRate));  // tails past the end would click at the loop point
    return s;
}

// Takes its own copy of the samples, since Normalize changes them in place. Every file ends up
// with the same 0.8 peak, so gains inside a sound set only its internal balance.
bool Write(const std::filesystem::path& file, Samples s, int format) {
    Normalize(s, 0.8f);
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = format;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sf) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), sf_strerror(nullptr));
        return false;
    }
    sf_writef_float(sf, s.data(), sf_count_t(s.size()));
    sf_close(sf);
    std::printf("%s (%.2f s)\n", file.c_str(), double(s.size()) / kRate);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content folder>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path effects = fs::path(argv[1]) / "Sounds" / "Effects";
    fs::path musics = fs::path(argv[1]) / "Sounds" / "Musics";
    fs::create_directories(effects);
    fs::create_directories(musics);
    constexpr int wav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // The && chain builds and writes left to right; after a failure the later sounds are not
    // generated, but files already written stay.
    bool ok = Write(effects / "Boots.wav", Boots(), wav) && Write(effects / "BreakRock.wav", BreakRock(), wav) &&
              Write(effects / "BreakMetal.wav", BreakMetal(), wav) &&
              Write(effects / "Possess.wav", Sweep(300, 1200, 0.45f), wav) &&
              Write(effects / "Dispossess.wav", Sweep(900, 180, 0.5f), wav) &&
              Write(effects / "Win.wav", Melody({{3, 1}, {7, 1}, {10, 1}, {15, 3}}, 0.13f, 0.35f), wav) &&
              Write(effects / "Click.wav", Melody({{12, 1}}, 0.03f, 0.05f), wav) &&
              Write(effects / "Lose.wav", Melody({{7, 1}, {6, 1}, {5, 1}, {4, 4}}, 0.2f, 0.3f), wav) &&
              Write(musics / "Theme.ogg", Theme(), SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    return ok ? 0 : 1;
}
