// The OpenAL backend on OpenAL Soft's null and wave-file outputs. OpenAL reads its driver
// settings once per process, so every case runs in a child process of its own.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/desktop/DesktopAudio.h"
#include "engine/desktop/OpenAlAudioBackend.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace wisp;
namespace fs = std::filesystem;

namespace {

// Plays generated sine tones through the audio backend and checks voices, positions and recorded
// sound. Two cases go through Engine and AudioSource, where Step moves the audio on; the streaming
// and recording cases open the backend directly and have to call Update themselves. Each scenario
// sets its OpenAL environment before the first device is opened, then returns an empty string or a
// failure text, which InChild turns into an exit status. Playback runs in real time, so the checks
// leave generous margins around the waits.
std::shared_ptr<AudioClip> Tone(float seconds, int frequency = 22050, float amplitude = 0.8f) {
    // A fraction of a frame is dropped: 0.05 s at 22050 Hz is 1102.5, which gives 1102 frames.
    int frames = int(seconds * float(frequency));
    auto clip = std::make_shared<AudioClip>("tone", frames, 1, frequency);
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[size_t(i)] = amplitude * std::sin(float(i) * 440.0f * 6.2831853f / float(frequency));
    clip->SetData(samples);
    return clip;
}

// Sleeps in steps of 10 ms, so it may last slightly longer than asked. Without a callback nothing
// is stepped or updated meanwhile.
void Wait(double seconds, const std::function<void()>& eachTick = {}) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (eachTick) eachTick();
    }
}

// Runs `scenario` in a fresh process; it returns "" or what went wrong.
void InChild(const std::function<std::string()>& scenario) {
    // In this style the child starts the test program afresh and runs only this test up to the
    // exit statement, so it inherits neither threads nor an already initialised OpenAL.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario's locals are destroyed when it returns, before _Exit, which skips static
    // destructors and exit handlers. As _Exit need not flush streams, stderr is flushed by hand.
    // The empty pattern accepts whatever the child printed.
    EXPECT_EXIT(
        {
            std::string failure = scenario();
            if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
            std::fflush(stderr);
            std::_Exit(failure.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A failed gtest assertion in the child would not count in the parent, so failures travel back as
// text. The explicit std::string keeps all return types of a scenario lambda equal, which its type
// deduction requires.
#define CHECK_OR_RETURN(condition, text) \
    if (!(condition)) return std::string(text)

TEST(AudioDevice, SourceGoesThroughPlayingPausedResumedStopped) {
    InChild([] {
        setenv("ALSOFT_DRIVERS", "null", 1);
        Engine engine;
        OpenAlAudioBackend* device = InstallDesktopAudio();
        CHECK_OR_RETURN(device, "the null device did not open");
        auto* source = Entity::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(Tone(2.0f));
        source->Play();
        engine.Step();
        CHECK_OR_RETURN(source->isPlaying(), "not playing after Play");
        CHECK_OR_RETURN(device->voiceCount() == 1, "one voice expected");

        source->Pause();
        engine.Step();
        CHECK_OR_RETURN(!source->isPlaying(), "still playing while paused");
        float pausedAt = source->time();
        // No steps during this wait: if the voice ran on, the next Step would show about 0.15 s
        // more, far above the tolerance of 0.02.
        Wait(0.15);
        engine.Step();
        CHECK_OR_RETURN(std::abs(source->time() - pausedAt) < 0.02f, "time ran on while paused");

        source->UnPause();
        Wait(0.25, [&] { engine.Step(); });
        CHECK_OR_RETURN(source->isPlaying(), "not playing after UnPause");
        CHECK_OR_RETURN(source->time() > pausedAt + 0.1f, "time did not move after UnPause");

        source->Stop();
        engine.Step();
        CHECK_OR_RETURN(!source->isPlaying(), "still playing after Stop");
        CHECK_OR_RETURN(device->voiceCount() == 0, "the stopped voice was kept");

        // The 0.05 s tone is long over after 0.3 s, so the steps in between must have dropped its
        // voice without a Stop.
        source->PlayOneShot(Tone(0.05f));
        engine.Step();
        Wait(0.3, [&] { engine.Step(); });
        CHECK_OR_RETURN(device->voiceCount() == 0, "an ended one-shot was kept");
        return std::string();
    });
}

TEST(AudioDevice, LongClipsStreamToTheirEndOrLoop) {
    InChild([] {
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::string error;
        auto device = OpenAlAudioBackend::Open(error);
        CHECK_OR_RETURN(device, "no null device: " + error);
        // Two seconds beyond the streaming threshold. The low sample rate keeps the generated clip
        // small.
        auto music = Tone(float(OpenAlAudioBackend::kStreamAbove) + 2, 8000);
        VoiceMix once;
        VoiceMix looping;
        looping.loop = true;
        VoiceId a = device->Start(music, once, 0);
        VoiceId b = device->Start(music, looping, 0);
        CHECK_OR_RETURN(a && b, "the stream did not start");
        Wait(0.4, [&] { device->Update(); });
        CHECK_OR_RETURN(device->State(a) == VoiceState::Playing, "the stream stopped early");
        CHECK_OR_RETURN(device->Time(a) > 0.2, "the stream does not advance");

        double end = music->length();
        // Both voices jump to 0.2 s before the end and then get 0.8 s. The first must stop, while
        // the looping one should be about 0.6 s into its next round, hence the limit of 1.0 below.
        device->Seek(a, end - 0.2);
        device->Seek(b, end - 0.2);
        Wait(0.8, [&] { device->Update(); });
        CHECK_OR_RETURN(device->State(a) == VoiceState::Stopped, "the stream did not end with its clip");
        CHECK_OR_RETURN(device->State(b) == VoiceState::Playing, "the looping stream ended");
        CHECK_OR_RETURN(device->Time(b) < 1.0, "the looping stream did not wrap around");
        return std::string();
    });
}

TEST(AudioDevice, WaveOutputRecordsWhatPlays) {
    InChild([] {
        fs::path dir = fs::temp_directory_path() / ("wisprun-wave-" + std::to_string(getpid()));
        fs::create_directories(dir);
        fs::path wav = dir / "out.wav", conf = dir / "alsoft.conf";
        // The temporary stream closes here, so the configuration is complete before OpenAL reads
        // it.
        std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << wav.string() << "\n";
        // This variable takes precedence over the drivers entry in the configuration file, so a
        // value from the environment would defeat the wave output.
        unsetenv("ALSOFT_DRIVERS");
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        {
            std::string error;
            auto device = OpenAlAudioBackend::Open(error);
            CHECK_OR_RETURN(device, "no wave device: " + error);
            VoiceId voice = device->Start(Tone(0.3f), VoiceMix{}, 0);
            CHECK_OR_RETURN(device->State(voice) == VoiceState::Playing, "the voice is not playing");
            Wait(0.6, [&] { device->Update(); });
            CHECK_OR_RETURN(device->State(voice) == VoiceState::Stopped, "the voice did not end");
        }  // closing the device finishes the file
        SF_INFO info{};
        SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
        CHECK_OR_RETURN(file, "no readable wave file");
        // Samples are interleaved, and the device may write more channels than the mono clip has,
        // so the buffer holds frames times channels.
        std::vector<float> samples(size_t(info.frames) * size_t(info.channels));
        sf_readf_float(file, samples.data(), info.frames);
        sf_close(file);
        float loudest = 0;
        for (float s : samples) loudest = std::max(loudest, std::abs(s));
        fs::remove_all(dir);
        // The tone peaks at 0.8; a limit of 0.3 leaves room for the gain applied in mixing and
        // still tells it from silence.
        CHECK_OR_RETURN(info.frames > 0 && loudest > 0.3f, "the tone is not in the file");
        return std::string();
    });
}

TEST(AudioDevice, WithoutADeviceTheGameRunsOnMute) {
    InChild([] {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        Engine engine;
        // Has to exist before the device is tried, since the warning is logged during that call.
        LogCapture log;
        CHECK_OR_RETURN(!InstallDesktopAudio(), "a device opened anyway");
        CHECK_OR_RETURN(log.Contains(LogLevel::Warning, "sound is off"), "no warning in the log");
        // A pointer cast gives null for another backend type, where a reference cast would throw.
        CHECK_OR_RETURN(dynamic_cast<SilentAudioBackend*>(&AudioSystem::Get().backend()), "not the silent backend");
        auto* source = Entity::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(Tone(1.0f));
        source->Play();
        engine.Step();
        CHECK_OR_RETURN(source->isPlaying(), "the silent backend does not track the voice");
        return std::string();
    });
}

}  // namespace
