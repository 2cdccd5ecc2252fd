/*
 * Decodes sound files into clips of interleaved float samples and checks what comes out. The WAV
 * files are written on the spot with libsndfile, so the expected samples can be computed by the
 * same formula. Unreadable files must fail with an error, and samples written into a clip must fit
 * it completely.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace wisp;
namespace fs = std::filesystem;

namespace {
fs::path TempFile(const std::string& name) { return fs::path(std::getenv("WISPRUN_DATA_DIR")) / name; }

// The second channel is the first one negated, so swapped or mixed channels show up in the
// samples.
void WriteWav(const fs::path& file, int frames, int channels, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(sf) << sf_strerror(nullptr);
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i * channels + c)] = 0.5f * std::sin(float(i) * 0.05f) * (c == 0 ? 1.0f : -1.0f);
    EXPECT_EQ(sf_writef_float(sf, samples.data(), frames), frames);
    sf_close(sf);
}
} // namespace

TEST(AudioClip, WavDecodesWithItsLengthChannelsAndSamples) {
    fs::path file = TempFile("step.wav");
    WriteWav(file, 33075, 2, 22050); // 1.5 s of stereo
    std::string error;
    auto clip = AudioClip::LoadFile(file, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "step");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 33075);
    EXPECT_FLOAT_EQ(clip->length(), 1.5f);
    ASSERT_EQ(clip->data().size(), 66150u);
    // Index 200 is frame 100 of the first channel (100 * 2 + 0) and 201 the same frame of the
    // second. The tolerance covers rounding to 16 bits.
    EXPECT_NEAR(clip->data()[200], 0.5f * std::sin(100 * 0.05f), 1e-3f);
    EXPECT_NEAR(clip->data()[201], -clip->data()[200], 1e-3f);
}

TEST(AudioClip, UnreadableFilesFailWithTheirName) {
    fs::path file = TempFile("noise.wav");
    std::ofstream(file) << "RIFF but not really";
    std::string error;
    EXPECT_FALSE(AudioClip::LoadFile(file, error));
    EXPECT_NE(error.find("noise.wav"), std::string::npos) << error;
    EXPECT_FALSE(AudioClip::LoadFile(TempFile("absent.ogg"), error));
}

TEST(AudioClip, DataIsWrittenOnlyWhereItFits) {
    AudioClip clip("tone", 4, 2, 8000);
    EXPECT_EQ(clip.data(), std::vector<float>(8, 0.0f));
    // The offset counts frames, not samples: frame 2 of a stereo clip starts at index 4, and the
    // four values fill 4 to 7.
    EXPECT_TRUE(clip.SetData({0.1f, 0.2f, 0.3f, 0.4f}, 2));
    EXPECT_EQ(clip.data()[4], 0.1f);
    // From frame 3 only two samples fit. The write is refused as a whole, so index 7 keeps its
    // 0.4.
    EXPECT_FALSE(clip.SetData({1, 1, 1}, 3));
    EXPECT_FALSE(clip.SetData({1}, -1));
    EXPECT_EQ(clip.data()[7], 0.4f);
}
