// Footsteps of the run animation: the player's runner plays "Boots" at a new pitch on each
// step and kicks up dust; rivals run silently.
#include "RunFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/render/ParticleEffect.h"
#include "game/animation/AnimationEffects.h"

#include <set>

using namespace wisp;

namespace {
class FootstepTest : public RunFixture {
protected:
    // The cast is to a reference, so a different backend throws std::bad_cast here instead of
    // yielding a null pointer.
    SilentAudioBackend& audio() { return dynamic_cast<SilentAudioBackend&>(AudioSystem::Get().backend()); }
    static AnimationEffects& Feet(Character& c) { return *c.GetComponentInChildren<AnimationEffects>(); }
};
}  // namespace

TEST_F(FootstepTest, ThePlayersStepsSoundAtChangingPitchesAndRaiseDust) {
    Start();
    Play();
    std::set<float> pitches;
    // Voices are sampled after every frame, because a short sound may be over by a later look. The
    // set keeps distinct pitches only: a constant pitch would leave one entry, however many steps
    // were taken.
    for (int i = 0; i < 120; ++i) {
        engine->Step();
        for (const SilentAudioBackend::Voice* v : audio().VoicesOf("Boots")) pitches.insert(v->mix.pitch);
    }
    ASSERT_GE(pitches.size(), 3u);
    for (float p : pitches) {
        EXPECT_GE(p, 0.3f);
        EXPECT_LE(p, 1.8f);
    }
    // Either sign of dust will do, as particles can outlast the emission that made them.
    EXPECT_TRUE(Feet(runner()).stepParticle.at(0)->isPlaying() ||
                Feet(runner()).stepParticle.at(0)->particleCount() > 0);
}

TEST_F(FootstepTest, RivalsRunSilently) {
    Start();
    engine->Advance(0.5);
    const int before = audio().startedCount();
    Feet(rival(1)).footStep();
    engine->Step();
    EXPECT_EQ(audio().startedCount(), before);
    // The same call on the player adds exactly one sound, which shows that the rival's silence is
    // not just a backend that counts nothing.
    Feet(runner()).footStep();
    engine->Step();
    EXPECT_EQ(audio().startedCount(), before + 1);
}
