// A/B samples on a real hub: sample names and draw thresholds, one draw per install, version
// prefixes, the forced sample of test builds, the per-run cache and the start-up log line.
#include "support/KitFixture.h"

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "kit/core/ADataManager.h"
#include "kit/services/ABTestingManager.h"

using namespace wisp;

// Each test sets up what an earlier launch may have stored, then starts the hub through Start and
// asks the manager which sample the player is in.
class ABTestingTest : public KitFixture {
protected:
    // Starts with the given test set; the sample resolves on the hub's first frame in test builds.
    ABTestingManager& Start(unsigned version, std::vector<std::string> samples, std::string forced = "",
                            bool testBuild = true) {
        // The configuration is filled in before Restart so that the new hub starts with it. Stored
        // preferences survive the restart, which lets a second Start stand for the next launch.
        auto config = KSConfig::Create();
        config->ABVersion = version;
        config->ABSamples = std::move(samples);
        config->ABForcedSample = std::move(forced);
        applicationOptions.developerBuild = testBuild;
        KSManager& h = Restart();
        engine->Step();
        return *h.abTestingManager;
    }
};

TEST_F(ABTestingTest, SamplesAndDrawThresholds) {
    ABTestingManager& ab = Start(3, {"a", " b "});
    // Control is added in front of the configured names, names are trimmed, and each gets the
    // version as prefix. Two names therefore make three samples of a third each.
    EXPECT_EQ(ab.GetABSamples(), (std::vector<std::string>{"3-control", "3-a", "3-b"}));
    EXPECT_FLOAT_EQ(ab.GetABPercent(), 1.0f / 3);
    struct Case {
        float r;
        const char* sample;
    };
    const float third = 1.0f / 3;
    // A share includes its lower bound and excludes its upper one: a third itself already gives
    // 3-a, while the float just below it gives control. A draw of 1 lies past the last share and
    // gives an empty name.
    for (Case c : {Case{0, "3-control"}, Case{std::nextafter(third, 0.0f), "3-control"}, Case{third, "3-a"},
                   Case{0.5f, "3-a"}, Case{0.9999f, "3-b"}, Case{1, ""}}) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(ab.SampleForDraw(c.r), c.sample);
    }
    EXPECT_EQ(ab.ConvertSample(" b ", true), "b");
}

TEST_F(ABTestingTest, OneDrawPerInstall) {
    ABTestingManager& ab = Start(1, {"a", "b", "c"});
    ASSERT_TRUE(ab.IsSample());
    std::string drawn = ab.GetSample();
    EXPECT_EQ(ab.GetPlayerSample(), drawn);
    EXPECT_TRUE(drawn.starts_with("1-"));
    EXPECT_EQ(Preferences::GetString("KS_PLAYER_SAMPLE1"), drawn);
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        // A new draw from four different seeds would be likely to change the sample at least once,
        // so a constant answer shows that the stored one is used.
        Random::Seed(seed);
        EXPECT_EQ(Start(1, {"a", "b", "c"}).GetPlayerSample(), drawn);
    }
    // With no configured names every player is in control.
    hub().abTestingManager->SetSample(std::nullopt);
    EXPECT_FALSE(hub().abTestingManager->IsSample());
    EXPECT_EQ(Start(1, {}).GetPlayerSample(), "1-control");
}

TEST_F(ABTestingTest, SampleOfAnOlderVersionStaysButDoesNotMatch) {
    // The stored name is returned as it is, but matching expects the current version's prefix:
    // with version 3, 2-a does not count as a.
    ks::ADataManager::SetString(KSDataManager::AB_PLAYER_SAMPLE, "2-a");
    ABTestingManager& ab = Start(3, {"a"});
    EXPECT_EQ(ab.GetPlayerSample(), "2-a");
    EXPECT_FALSE(ab.IsPlayerSampleContains("a"));
    EXPECT_FALSE(ab.IsPlayerSample("a"));

    ks::ADataManager::SetString(KSDataManager::AB_PLAYER_SAMPLE, "3-fast-a");
    ABTestingManager& next = Start(3, {"fast-a"});
    // The contains check accepts part of a name, so a is found in 3-fast-a.
    EXPECT_TRUE(next.IsPlayerSampleContains("a"));
    EXPECT_TRUE(next.IsPlayerSample("fast-a"));
}

TEST_F(ABTestingTest, ForcedSampleWinsInTestBuildsOnly) {
    ks::ADataManager::SetString(KSDataManager::AB_PLAYER_SAMPLE, "1-a");
    EXPECT_EQ(Start(1, {"a", "b"}, "b").GetPlayerSample(), "1-b");
    // Forcing changes the answer for the run and leaves the stored sample alone, so the player
    // falls back to 1-a without it.
    EXPECT_EQ(data().GetPlayerSample(), "1-a");
#ifdef NDEBUG
    EXPECT_EQ(Start(1, {"a", "b"}, "b", false).GetPlayerSample(), "1-a");
#endif
}

TEST_F(ABTestingTest, AnswersHoldForTheRun) {
    ks::ADataManager::SetString(KSDataManager::AB_PLAYER_SAMPLE, "1-a");
    ABTestingManager& ab = Start(1, {"a"});
    EXPECT_TRUE(ab.IsPlayerSample("a"));
    // The new value is stored at once, yet the player's answers stay as first given, so a run
    // cannot change sides halfway.
    ab.SetSample("1-control");
    EXPECT_TRUE(ab.IsPlayerSample("a"));
    EXPECT_EQ(ab.GetPlayerSample(), "1-a");
    EXPECT_EQ(ab.GetSample(), "1-control");
    EXPECT_EQ(Start(1, {"a"}).GetPlayerSample(), "1-control");  // seen on the next launch
}

TEST_F(ABTestingTest, StartUpLogsTheSampleWhenAsked) {
    ks::ADataManager::SetString(KSDataManager::AB_PLAYER_SAMPLE, "1-a");
    {
        LogCapture log;
        Start(1, {"a"});
        EXPECT_EQ(log.Count("[AB Testing] : 1-a"), 1);
    }
    // Start calls KSConfig::Create again and leaves this flag alone, so the setting has to carry
    // over to that call.
    KSConfig::Create()->ABDebugLog = false;
    LogCapture log;
    Start(1, {"a"});
    EXPECT_FALSE(log.Contains("[AB Testing] : "));
}
