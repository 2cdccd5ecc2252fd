// The kit's sound manager on a real hub with the game's clips: the rate limit per composite key
// in game time, independent keys, the volume product, switches, logs, spatial players, music.
#include "support/KitFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "kit/audio/SoundManager.h"

using namespace wisp;

// Plays effects and music through the hub's sound manager and judges the outcome by the returned
// source, the silent backend's count of started voices and the log. SetUp starts the kit and runs
// a frame before taking the manager pointer that the tests share. An effect is stored under its
// name joined with the caller's key, and that joined key governs the rate limit as well as the
// pause, resume and stop calls. Time moves only through explicit steps, so the limits can be
// checked exactly.
class SoundManagerTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Start();
        engine->Step();
        sound = hub().soundManager.Get();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_TRUE(sound);
    }
    SilentAudioBackend& backend() { return dynamic_cast<SilentAudioBackend&>(AudioSystem::Get().backend()); }
    // A running total, so tests compare it with a value taken beforehand, not with a fixed number.
    int Started() { return backend().startedCount(); }
    // Looks only at the manager's direct children. A player attached to a scene node is not among
    // them and gives null.
    Entity* Player(const std::string& name) {
        for (Entity* child : sound->entity().children())
            if (child->name() == name) return child;
        return nullptr;
    }
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, TheGamesEffectsAndMusicAreInContent) {
    for (const char* name : {"Boots", "BreakRock", "BreakMetal", "Possess", "Dispossess", "Win", "Lose"}) {
        SCOPED_TRACE(name);
        auto clip = sound->GetEffectAudioClip(name);
        ASSERT_TRUE(clip);
        // The bounds catch a clip that is practically empty or far too long for an effect.
        EXPECT_GT(clip->length(), 0.05f);
        EXPECT_LT(clip->length(), 5.0f);
    }
    ASSERT_TRUE(sound->GetMusicAudioClip("Theme"));
    EXPECT_GT(sound->GetMusicAudioClip("Theme")->length(), 5.0f);
    // Effects and music are looked up separately, so a music name is not found as an effect.
    EXPECT_FALSE(sound->GetEffectAudioClip("Theme"));
}

TEST_F(SoundManagerTest, SameKeyWaitsForItsDeltaOfGameTime) {
    int before = Started();
    EXPECT_TRUE(sound->PlayEffect("Win", 1, "", 0.03f));
    engine->Step(0.01);
    // Only 0.01 s of the required 0.03 s has passed. The refusal returns null and starts no voice.
    EXPECT_FALSE(sound->PlayEffect("Win", 1, "", 0.03f));
    EXPECT_EQ(Started(), before + 1);
    engine->Step(0.03);  // 0.04 s after the first
    EXPECT_TRUE(sound->PlayEffect("Win", 1, "", 0.03f));
    EXPECT_EQ(Started(), before + 2);
    EXPECT_EQ(backend().VoicesOf("Win").size(), 2u);  // one-shots of one player overlap

    // Another key of the same effect is another player, limited on its own.
    EXPECT_TRUE(sound->PlayEffect("Win", 1, "other", 0.03f));
    EXPECT_TRUE(Player("AudioSourceEffects-Win"));

    // Frozen game time (an ad on screen) holds the limit however much real time passes.
    Time::SetTimeScale(0);
    // At scale 0 this second adds nothing to game time, so the wait since the last play has not
    // moved on at all.
    engine->Advance(1.0);
    EXPECT_FALSE(sound->PlayEffect("Win", 1, "", 0.03f));
    Time::SetTimeScale(1);
    // With the scale back at 1, this step adds 0.05 s, which is more than the 0.03 s required.
    engine->Step(0.05);
    EXPECT_TRUE(sound->PlayEffect("Win", 1, "", 0.03f));
}

TEST_F(SoundManagerTest, NodeKeysAreIndependentAndFollowTheirNode) {
    Entity* wallA = Entity::Create("WallA");
    Entity* wallB = Entity::Create("WallB");
    wallB->transform().SetPosition({4, 0, 0});
    // The node's instance ID serves as the key, so each wall gets its own player and its own
    // limit. Both can sound the same effect in the same frame.
    auto play = [&](Entity* node) {
        return sound->PlayEffect("BreakRock", 1, 1.05f, &node->transform(), 5, false,
                                 std::to_string(node->GetInstanceID()), 0.03f);
    };
    AudioSource* a = play(wallA);
    AudioSource* b = play(wallB);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->entity().parent(), wallA);
    EXPECT_EQ(b->transform().position(), Vec3(4, 0, 0));
    EXPECT_FLOAT_EQ(b->maxDistance, 5);
    EXPECT_FLOAT_EQ(b->spatialBlend, 1);
    EXPECT_EQ(b->rolloffMode, AudioRolloffMode::Custom);
    EXPECT_FLOAT_EQ(b->pitch, 1.05f);

    // The node's destruction takes its player and frees the key.
    Ref<AudioSource> gone = a;
    // Taken before the destruction, since the node cannot be asked afterwards.
    std::string keyA = std::to_string(wallA->GetInstanceID());
    Destroy(wallA);
    engine->Step();
    EXPECT_FALSE(gone);
    // The freed key gets a new player. As no node is given this time, it sits under the manager.
    AudioSource* fresh = sound->PlayEffect("BreakRock", 1, keyA, 0.03f);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->entity().parent(), &sound->entity());
}

TEST_F(SoundManagerTest, VolumeIsTheRequestTimesTheEffectVolume) {
    struct Case {
        float setting, request, expected;
    };
    for (Case c : {Case{1, 1, 1}, Case{0.5f, 1, 0.5f}, Case{0.5f, 0.8f, 0.4f}}) {
        SCOPED_TRACE(c.setting);
        // The cases share one key, so 0.1 s has to pass or the rate limit of 0.03 s would refuse
        // the next play.
        engine->Step(0.1);
        sound->SetEffectsVolume(c.setting);
        AudioSource* source = sound->PlayEffect("Possess", c.request, "", 0.03f);
        ASSERT_TRUE(source);
        // The last case gives 0.5 x 0.8 = 0.4.
        EXPECT_FLOAT_EQ(source->volume, c.expected);
    }
}

TEST_F(SoundManagerTest, EffectsAreSkippedWhenSwitchedOffAnywhere) {
    struct Case {
        const char* why;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"zero volume", [&] { sound->SetEffectsVolume(0); }},
        {"player switch", [&] { sound->EnableEffects(false); }},
        {"configuration", [&] { hub().ksConfig->SoundEffect = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // All three switches are put back on first, so that each case is refused for its own
        // reason alone.
        sound->SetEffectsVolume(1);
        sound->EnableEffects(true);
        hub().ksConfig->SoundEffect = true;
        EXPECT_TRUE(sound->CanEffects());
        c.apply();
        EXPECT_FALSE(sound->CanEffects());
        int before = Started();
        // The reason doubles as the key. It differs per case, so the rate limit cannot be what
        // refuses the play.
        EXPECT_FALSE(sound->PlayEffect("Lose", 1, c.why, 0.03f));
        EXPECT_EQ(Started(), before);
    }
}

TEST_F(SoundManagerTest, MissingEffectsAndPlayersAreReported) {
    LogCapture log;
    EXPECT_FALSE(sound->PlayEffect("Nope", 1, "", 0.03f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SOUNDMANAGER] EFFECT NOT FOUND Nope"));

    sound->StopEffect("Win");  // never played
    EXPECT_TRUE(log.Contains("[SOUNDMANAGER] EFFECT NOT FOUND Win"));
    // Cleared so that the lines logged above cannot satisfy the next check.
    log.Clear();
    EXPECT_FALSE(sound->GetEffectAudioSource("Lose7"));
    EXPECT_TRUE(log.Contains("[SOUNDMANAGER] EFFECT NOT FOUND Lose7"));

    log.Clear();
    sound->PauseEffect("Boots");  // not stored: ignored
    EXPECT_TRUE(log.Lines().empty());
    sound->PlayEffect("Boots", 1, "", 0.03f);
    sound->PauseEffect("Boots");  // stored, not looping
    EXPECT_TRUE(log.Contains("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING Boots"));
}

TEST_F(SoundManagerTest, LoopingEffectPausesResumesAndStops) {
    AudioSource* source = sound->PlayEffect("Boots", 1, 1, true, "loop", 0.03f);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->loop);
    engine->Step(0.5);
    EXPECT_TRUE(source->isPlaying());  // longer than the clip: it loops
    // The stored key is the effect name followed by the caller's key: "Boots" and "loop" give
    // "Bootsloop".
    sound->PauseEffect("Bootsloop");
    EXPECT_FALSE(source->isPlaying());
    sound->UnPauseEffect("Bootsloop");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(sound->GetEffectAudioSource("Bootsloop"), source);
    sound->StopEffect("Bootsloop");
    EXPECT_FALSE(source->isPlaying());
}

// The log says what the music did, and only what it did.
TEST_F(SoundManagerTest, MusicLogsItsStartStopPauseAndResume) {
    LogCapture log;
    sound->PauseMusic();  // no music yet: nothing to say
    EXPECT_TRUE(log.Lines().empty());
    sound->PlayMusic("Theme", 1);
    sound->PauseMusic();
    sound->UnPauseMusic();
    sound->StopMusic();
    sound->PauseMusic();  // stopped: nothing paused
    sound->EnableMusic(false);
    sound->PlayMusic("Theme", 1);
    std::vector<std::string> lines;
    for (const LogLine& line : log.Lines()) lines.push_back(line.text);
    // The whole list is compared, so an extra line or a changed order fails. The second pause and
    // the switching off add nothing, because no music is playing by then.
    EXPECT_EQ(lines, (std::vector<std::string>{"[SOUNDMANAGER] MUSIC STARTED Theme", "[SOUNDMANAGER] MUSIC PAUSED",
                                               "[SOUNDMANAGER] MUSIC RESUMED", "[SOUNDMANAGER] MUSIC STOPPED",
                                               "[SOUNDMANAGER] MUSIC NOT STARTED Theme: music is off"}));
}

TEST_F(SoundManagerTest, MusicVolumeSwitchesAndPauses) {
    sound->SetMusicVolume(0.8f);
    sound->PlayMusic("Theme", 0.5f);
    AudioSource* music = sound->GetMusicAudiosource();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->entity().name(), "AudioSourceMusics");
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());
    // The music setting times the request: 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(music->volume, 0.4f);

    sound->SetMusicVolume(-1);  // re-applies, stores nothing
    EXPECT_FLOAT_EQ(sound->GetMusicVolume(), 0.8f);
    sound->SetMusicVolume(0.5f);
    // The request of 0.5 is remembered, so the new setting gives 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(music->volume, 0.25f);

    sound->PauseMusic();
    EXPECT_FALSE(music->isPlaying());
    sound->EnableMusic(false);
    sound->UnPauseMusic();  // music is off: stays paused
    EXPECT_FALSE(music->isPlaying());
    // Switching music on also resumes the paused source; no further call is needed.
    sound->ToggleMusic();
    EXPECT_TRUE(sound->IsMusicEnabled());
    EXPECT_TRUE(music->isPlaying());
    sound->ToggleMusic();
    EXPECT_FALSE(music->isPlaying());

    // Music has to be on again, or the play below would be turned down by the switch before the
    // missing clip mattered.
    sound->ToggleMusic();
    LogCapture log;
    sound->PlayMusic("Nope", 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SOUNDMANAGER] MUSIC NOT FOUND Nope"));
    // A failed request leaves the current clip in place.
    EXPECT_EQ(music->clip(), sound->GetMusicAudioClip("Theme"));
    sound->StopMusic();
    // Stopping lets go of the clip but keeps the source for the next play.
    EXPECT_FALSE(music->clip());
    EXPECT_EQ(sound->GetMusicAudiosource(), music);
}
