/*
 * Checks how loud an audio source is at a given distance, first as a bare function and then
 * through running frames. The first test calls DistanceGain directly for three rolloff modes. The
 * second lets a source play into the silent backend, whose voice list exposes the mixed gain and
 * position, and steps the engine after each change because the mix follows the scene frame by
 * frame.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace wisp;

TEST(Rolloff, GainOverDistanceForEachMode) {
    Engine engine;
    auto* s = Entity::Create("s")->AddComponent<AudioSource>();
    s->minDistance = 1;
    s->maxDistance = 10;
    // The curve's input is distance divided by maxDistance: 2.5 of 10 gives 0.25, halfway between
    // the first two keys, so the gain is 0.6.
    s->customRolloffCurve = Curve({{0, 1}, {0.5f, 0.2f}, {1, 0}});

    struct Case {
        AudioRolloffMode mode;
        float distance, gain;
    };
    // Logarithmic gain is minDistance / distance, capped at 1. Linear falls from minDistance to
    // maxDistance: at 5.5 it is (10 - 5.5) / 9 = 0.5.
    for (const Case& c : {Case{AudioRolloffMode::Logarithmic, 0.5f, 1}, Case{AudioRolloffMode::Logarithmic, 4, 0.25f},
                          Case{AudioRolloffMode::Logarithmic, 10, 0.1f},
                          Case{AudioRolloffMode::Logarithmic, 40, 0.1f}, // held from maxDistance on
                          Case{AudioRolloffMode::Linear, 1, 1}, Case{AudioRolloffMode::Linear, 5.5f, 0.5f},
                          Case{AudioRolloffMode::Linear, 12, 0}, Case{AudioRolloffMode::Custom, 2.5f, 0.6f},
                          Case{AudioRolloffMode::Custom, 5, 0.2f}, Case{AudioRolloffMode::Custom, 30, 0}}) {
        s->rolloffMode = c.mode;
        EXPECT_NEAR(s->DistanceGain(c.distance), c.gain, 1e-5f) << int(c.mode) << " at " << c.distance;
    }
}

TEST(Rolloff, SpatialSourcesFadeWithDistanceToTheListener) {
    Engine engine;
    auto& backend = dynamic_cast<SilentAudioBackend&>(AudioSystem::Get().backend());
    Entity* camera = Entity::Create("camera");
    camera->AddComponent<AudioListener>();
    camera->transform().SetPosition({0, 0, -5});

    auto clip = std::make_shared<AudioClip>("rock", 44100 * 10, 1, 44100);
    Entity* wall = Entity::Create("wall");
    wall->transform().SetPosition({0, 0, 5}); // 10 from the listener
    auto* s = wall->AddComponent<AudioSource>();
    s->rolloffMode = AudioRolloffMode::Linear;
    s->minDistance = 0;
    s->maxDistance = 20;
    s->spatialBlend = 1;
    s->PlayOneShot(clip);
    // The linear gain is 1 - 10/20, and it is in the mix before the first step.
    EXPECT_NEAR(backend.voices().front().mix.gain, 0.5f, 1e-5f);
    EXPECT_EQ(backend.voices().front().mix.position, Vec3(0, 0, 5));

    // Followed every frame: the source moves away, the blend goes half 2D.
    wall->transform().SetPosition({0, 0, 10});
    s->spatialBlend = 0.5f;
    engine.Step();
    // The distance is now 15, so the spatial half has gain 0.25 and the 2D half stays at 1: 0.625
    // together.
    EXPECT_NEAR(backend.voices().front().mix.gain, 0.5f + 0.5f * 0.25f, 1e-5f);
    EXPECT_EQ(backend.listenerPosition(), Vec3(0, 0, -5));

    // Master volume scales everything heard.
    AudioListener::volume = 0.5f;
    engine.Step();
    EXPECT_NEAR(backend.voices().front().mix.gain, 0.3125f, 1e-5f);
    // The volume is static and would otherwise carry over into later tests.
    AudioListener::volume = 1;

    // Without a listener, sound is heard from the origin.
    Destroy(camera);
    // Destroy takes effect at the end of a frame, so the second step is the first one without the
    // listener.
    engine.Step();
    engine.Step();
    EXPECT_NEAR(backend.voices().front().mix.gain, 0.5f + 0.5f * 0.5f, 1e-5f);
}
