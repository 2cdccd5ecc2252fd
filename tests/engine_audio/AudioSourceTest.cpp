/*
 * Plays clips through audio sources on a backend that makes no sound but keeps a list of voices
 * the tests can inspect. A source starts voices for its clip and its one-shots, and the engine's
 * virtual time moves them along, so positions and endings can be worked out exactly. Stopping,
 * disabling or destroying the source must remove its voices from that list. The last test swaps
 * the backend for one with a clock of its own.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {

struct Audio : testing::Test {
    Engine engine;
    // Needs the engine above to exist already, so the member order matters. The cast to a
    // reference throws if the default backend is of another type.
    SilentAudioBackend& backend = dynamic_cast<SilentAudioBackend&>(AudioSystem::Get().backend());
    // 44100 frames at 44100 Hz last exactly 1 s; the music below lasts 4 s. The expected times in
    // the tests build on these lengths.
    AssetRef<AudioClip> second = std::make_shared<AudioClip>("beep", 44100, 1, 44100);
    AssetRef<AudioClip> music = std::make_shared<AudioClip>("music", 4 * 22050, 2, 22050);
    Entity* speaker = Entity::Create("speaker");
    // Runs during member initialisation, so the speaker and the clip must be declared above it.
    AudioSource* source = [this] {
        auto* s = speaker->AddComponent<AudioSource>();
        s->SetClip(second);
        return s;
    }();

    const SilentAudioBackend::Voice& OnlyVoice() {
        EXPECT_EQ(backend.voices().size(), 1u);
        return backend.voices().front();
    }
};

} // namespace

TEST_F(Audio, PlayPauseResumeAndStop) {
    EXPECT_FALSE(source->isPlaying());
    source->volume = 0.5f;
    source->pitch = 1.5f;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(OnlyVoice().clip, second);
    EXPECT_EQ(OnlyVoice().state, VoiceState::Playing);
    EXPECT_FLOAT_EQ(OnlyVoice().mix.gain, 0.5f);
    EXPECT_FLOAT_EQ(OnlyVoice().mix.pitch, 1.5f);

    engine.Advance(0.2);
    // Time is measured within the clip, so pitch scales it: 0.2 s at pitch 1.5 is 0.3 s.
    EXPECT_NEAR(source->time(), 0.3, 1e-3);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(OnlyVoice().state, VoiceState::Paused);
    engine.Advance(2.0); // paused: neither advances nor ends
    EXPECT_NEAR(source->time(), 0.3, 1e-3);

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    engine.Advance(0.2);
    EXPECT_NEAR(source->time(), 0.6, 1e-3);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend.voices().empty());
}

TEST_F(Audio, NonLoopingClipEndsByItselfAtItsPitch) {
    source->pitch = 2;
    source->Play();
    // At pitch 2 the 1 s clip lasts 0.5 s: it still plays at 0.45 s and is over by 0.55 s.
    engine.Advance(0.45);
    EXPECT_TRUE(source->isPlaying());
    engine.Advance(0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend.voices().empty());
}

TEST_F(Audio, VoiceStartedMidFrameCountsFromItsStart) {
    struct Starter : Component {
        AudioSource* target = nullptr;
        void Update() override {
            if (target) target->Play();
            // Cleared after the first use, so later frames do not restart the clip.
            target = nullptr;
        }
    };
    engine.Step();
    auto* starter = speaker->AddComponent<Starter>();
    starter->target = source;
    engine.Step(0.25); // Start runs, then Update plays at this frame's time
    // A voice counted from the start of the frame would already be at 0.25 here.
    EXPECT_NEAR(source->time(), 0.0, 1e-6);
    engine.Step(0.25);
    EXPECT_NEAR(source->time(), 0.25, 1e-6);
}

TEST_F(Audio, LoopKeepsPlayingAndWraps) {
    source->loop = true;
    source->Play();
    // Two full turns of the 1 s clip and half of a third.
    engine.Advance(2.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5, 0.02);
    source->loop = false; // followed on the next frame: ends at the end of this turn
    engine.Advance(0.6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, OneShotsOverlapEachOtherAndTheClip) {
    source->volume = 0.8f;
    source->Play();
    // A one-shot's own scale multiplies the source's volume: 0.8 * 0.5 = 0.4. The scale is kept
    // with the voice, so lowering the volume to 0.4 later gives 0.2.
    source->PlayOneShot(music, 0.5f);
    engine.Advance(0.1);
    source->PlayOneShot(music, 1);
    ASSERT_EQ(backend.voices().size(), 3u);
    auto shots = backend.VoicesOf("music");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FLOAT_EQ(shots[0]->mix.gain, 0.4f);
    EXPECT_FLOAT_EQ(shots[1]->mix.gain, 0.8f);
    EXPECT_FALSE(shots[0]->mix.loop);
    EXPECT_NEAR(shots[0]->time - shots[1]->time, 0.1, 0.02);

    // Restarting the clip leaves the one-shots alone; the volume change reaches all voices.
    source->Play();
    source->volume = 0.4f;
    engine.Step();
    EXPECT_EQ(backend.voices().size(), 3u);
    EXPECT_FLOAT_EQ(backend.VoicesOf("music")[0]->mix.gain, 0.2f);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->Stop();
    EXPECT_TRUE(backend.voices().empty());
    // Two starts of the clip and two one-shots.
    EXPECT_EQ(backend.startedCount(), 4);
}

TEST_F(Audio, OneShotAloneKeepsTheSourcePlayingUntilItEnds) {
    source->PlayOneShot(second);
    EXPECT_TRUE(source->isPlaying());
    engine.Advance(1.05);
    EXPECT_FALSE(source->isPlaying());
    LogCapture log;
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlayOneShot"));
    EXPECT_TRUE(backend.voices().empty());
}

TEST_F(Audio, ChangingTheClipStopsItAndDestroyingTheSourceStopsEverything) {
    source->Play();
    source->PlayOneShot(music);
    // Stops the voice of the old clip only. The voice left over is the one-shot, which happens to
    // use the same music.
    source->SetClip(music);
    ASSERT_EQ(backend.voices().size(), 1u);
    EXPECT_EQ(OnlyVoice().clip, music);
    source->Play();
    Destroy(speaker);
    engine.Step();
    EXPECT_TRUE(backend.voices().empty());
}

TEST_F(Audio, PlayOnAwakeAndDisabling) {
    Entity* e = Entity::Create("music");
    // Inactive while it is set up, so the clip and the loop flag are in place when activation
    // starts playback.
    e->SetActive(false);
    auto* player = e->AddComponent<AudioSource>();
    player->SetClip(music);
    player->loop = true;
    e->SetActive(true); // enabled with a clip: plays
    EXPECT_TRUE(player->isPlaying());
    player->SetEnabled(false);
    EXPECT_FALSE(player->isPlaying());
    LogCapture log;
    player->Play();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled"));
}

TEST_F(Audio, TimeSetBeforePlayStartsFurtherIn) {
    // Starting at 0.75 s leaves 0.25 s of the clip, so 0.3 s later it has ended.
    source->SetTime(0.75f);
    source->Play();
    EXPECT_NEAR(source->time(), 0.75, 1e-6);
    engine.Advance(0.3);
    EXPECT_FALSE(source->isPlaying());
}

// Uses its own engine instead of the fixture, whose members already call Get and would make Find
// succeed.
TEST(AudioSystem, IsAddedOnFirstUseAndNewBackendStopsTheOldVoices) {
    Engine engine;
    EXPECT_EQ(AudioSystem::Find(), nullptr);
    AudioSystem& system = AudioSystem::Get();
    EXPECT_EQ(AudioSystem::Find(), &system);
    EXPECT_EQ(&AudioSystem::Get(), &system);

    auto clip = std::make_shared<AudioClip>("c", 100, 1, 100);
    auto* source = Entity::Create("s")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->Play();
    auto& old = dynamic_cast<SilentAudioBackend&>(system.backend());
    EXPECT_EQ(old.voices().size(), 1u);
    double clock = 0;
    auto fresh = std::make_unique<SilentAudioBackend>([&clock] { return clock; });
    // Moving the unique_ptr hands over ownership but not a new object, so this pointer stays valid
    // while the system holds the backend.
    SilentAudioBackend* replacement = fresh.get();
    system.SetBackend(std::move(fresh));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_EQ(replacement->voices().size(), 1u);
    // The clip lasts 1 s (100 frames at 100 Hz), so a clock at 2 ends it without any engine step.
    clock = 2; // this backend runs on its own clock
    EXPECT_FALSE(source->isPlaying());
}
