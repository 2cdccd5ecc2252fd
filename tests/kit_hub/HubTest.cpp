// The kit hub from its content template: start-up, the single live hub, game reports, launch
// counting and the 20th-launch attribution event, store-build log switches, overrides.
#include "support/KitFixture.h"

#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "kit/audio/SoundManager.h"
#include "kit/core/ADataManager.h"
#include "kit/core/AResourcesManager.h"
#include "kit/services/ABTestingManager.h"

#include <cmath>
#include <cstdlib>
#include <limits>

using namespace wisp;

namespace {

// Stands in for the analytics manager's game record.
struct GameReports {
    std::vector<int> starts;
    std::vector<std::pair<bool, std::string>> finishes;
    // Both handlers hold this object's address and are not removed here, so it must not be copied
    // or moved, and the hub must not report games after it is gone.
    explicit GameReports(KSManager& hub) {
        hub.gameStarted.Add([this](int level) { starts.push_back(level); });
        hub.gameFinished.Add([this](bool complete, const std::string& data) { finishes.emplace_back(complete, data); });
    }
};

struct LevelResult {
    int stars = 3;
    std::string name = "Dunes";
};
// Found by the JSON library through the argument's type, so it has to stay in the same namespace
// as LevelResult. The library sorts object keys, which is why the expected text further down has
// name before stars.
void to_json(nlohmann::json& j, const LevelResult& r) { j = {{"stars", r.stars}, {"name", r.name}}; }

// Looks at root entities only and adds 1 for each match, so a hub placed under another entity
// would not be counted.
int CountRootsNamed(const std::string& name) {
    int n = 0;
    for (Entity* root : Engine::Get().roots()) n += root->name() == name;
    return n;
}

}  // namespace

class HubTest : public KitFixture {};

TEST_F(HubTest, StartUpBuildsOneHubWithItsManagersThatOutlivesScenes) {
    // Has to exist before Start, or the initialise line would be logged before anything is
    // listening.
    LogCapture log;
    KSManager& first = Start();
    EXPECT_EQ(log.Count("[Vantor] KSManager : Initialize !"), 1);
    EXPECT_EQ(BaseManager::KSMANAGER.Get(), &first);
    EXPECT_TRUE(first.ksConfig);
    EXPECT_TRUE(first.dataManager);
    EXPECT_TRUE(first.soundManager);
    EXPECT_TRUE(first.abTestingManager);
    EXPECT_TRUE(first.entity().survivesSceneChange());

    KSBootstrapper::ExecuteKSManager();  // a second call does nothing
    // The hub must come through both the unload and the frame after it, in which pending
    // destruction would take effect.
    engine->UnloadScene();
    engine->Step();
    EXPECT_EQ(KSManager::instance.Get(), &first);
    EXPECT_EQ(CountRootsNamed("KSManager"), 1);
    EXPECT_EQ(log.Count("[Vantor] KSManager : Initialize !"), 1);
}

TEST_F(HubTest, SecondHubSwitchesItselfOffAtOnceAndLeavesTheLiveHubsManagers) {
    KSManager& first = Start();
    engine->Step();
    Ref<SoundManager> sound = first.soundManager;
    Ref<KSDataManager> store = first.dataManager;
    // Read after the first hub's first frame, so its own launch is already in the number and any
    // later rise would come from the second hub.
    int launches = first.GetPlayerLaunchCount();

    LogCapture log;
    Ref<Entity> second = Instantiate(*Resources::Load<Template>("KSManager"));
    ASSERT_TRUE(second);
    // Checked before any further frame: the second hub must be off as soon as Instantiate returns,
    // or it would get a first frame and count another launch.
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(KSManager::instance.Get(), &first);
    EXPECT_EQ(BaseManager::KSMANAGER.Get(), &first);
    EXPECT_TRUE(first.soundManager == sound);
    EXPECT_TRUE(first.dataManager == store);
    EXPECT_FALSE(log.Contains("[Vantor] KSManager : Initialize !"));

    engine->Step();
    // The reference turns false once its entity is destroyed, which takes until the next frame;
    // until then the second hub is just inactive.
    EXPECT_FALSE(second);
    EXPECT_EQ(first.GetPlayerLaunchCount(), launches);  // the second hub never had a first frame
}

TEST_F(HubTest, StartFinishPairIsCountedOnce) {
    KSManager& hub = Start();
    engine->Step();
    GameReports reports(hub);

    hub.OnGameFinished(false);  // nothing started: ignored
    EXPECT_TRUE(reports.finishes.empty());
    EXPECT_EQ(CountAnalytics("ks_level_finished"), 0);

    // Level 5 has to hold through the whole sequence. The start for 9 arrives while 5 is running
    // and must change neither the level nor the game count, and the second finish finds no running
    // game, so each total below stays at 1.
    hub.OnGameStarted(5);
    EXPECT_TRUE(hub.HasGameStarted());
    hub.OnGameStarted(9);  // already started: ignored
    hub.OnGameFinished(true);
    EXPECT_FALSE(hub.HasGameStarted());
    hub.OnGameFinished(true);  // already finished: ignored

    EXPECT_EQ(data().GetPlayerGameCount(), 1);
    EXPECT_EQ(hub.currentLevel(), 5);
    EXPECT_EQ(reports.starts, std::vector<int>{5});
    ASSERT_EQ(reports.finishes.size(), 1u);
    EXPECT_TRUE(reports.finishes[0].first);
    // A finish without data still reports an empty JSON object, so listeners can parse the text in
    // either case.
    EXPECT_EQ(reports.finishes[0].second, "{}");
    EXPECT_EQ(CountAnalytics("ks_level_finished"), 1);
    EXPECT_EQ(CountAnalytics("ks_5_level_reached"), 1);
}

TEST_F(HubTest, FinishDataIsReportedAsJsonText) {
    KSManager& hub = Start();
    engine->Step();
    GameReports reports(hub);
    // Each finish needs its own start, since the hub ignores a finish with no game running.
    // Without it, back() would return the text of the previous finish, or read an empty list on
    // the first call.
    auto play = [&](auto finish) {
        hub.OnGameStarted(7);
        finish();
        return reports.finishes.back().second;
    };
    EXPECT_EQ(play([&] { hub.OnGameFinished(true, 12.5f); }), R"({"score":12.5})");
    // 0.1f widened to double prints as 0.10000000149011612, so this row holds the score to the
    // short text of the float.
    EXPECT_EQ(play([&] { hub.OnGameFinished(false, 0.1f); }), R"({"score":0.1})");
    EXPECT_EQ(play([&] { hub.OnGameFinished(false, 3); }), R"({"score":3})");
    EXPECT_EQ(play([&] { hub.OnGameFinished(true, LevelResult{}); }), R"({"name":"Dunes","stars":3})");

    // Data without a JSON form: the error is logged, "{}" reported, the finish still counts.
    LogCapture log;
    // These bytes are not valid UTF-8, which the JSON library refuses to write by throwing.
    EXPECT_EQ(play([&] { hub.OnGameFinished(true, std::string("\xff\xfe")); }), "{}");
    // The library writes NaN as null without an error, so reporting "{}" and logging the failure
    // takes a check of the value itself.
    EXPECT_EQ(play([&] { hub.OnGameFinished(true, std::numeric_limits<float>::quiet_NaN()); }), "{}");
    EXPECT_EQ(log.Count("Could not generate Json from the data given at the end of level 7"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not generate Json from the data given at the end of level 7"));
    EXPECT_FALSE(hub.HasGameStarted());
    // Four finishes with usable data and two without: a failed conversion must not drop the
    // report.
    EXPECT_EQ(reports.finishes.size(), 6u);
}

TEST_F(HubTest, TwentiethLaunchSendsItsEventOnceTheAttributionLayerIsReady) {
    struct Case {
        int launchesBefore;
        int expected;
    };
    // The stored count rises by one on the first frame, so 18, 19 and 20 become launches 19, 20
    // and 21. Only the middle one may send the event, which rules out a test for 20 or more.
    for (Case c : {Case{18, 0}, Case{19, 1}, Case{20, 0}}) {
        SCOPED_TRACE("launch " + std::to_string(c.launchesBefore + 1));
        // Stored before the restart because the new hub raises this value on its first frame.
        ks::ADataManager::SetInt(KSDataManager::PLAYER_LAUNCH_COUNT, c.launchesBefore);
        KSManager& hub = Restart();
        ScriptedMmp& mmp = AttachMmp(hub);
        engine->RunFrames(3);
        EXPECT_EQ(hub.GetPlayerLaunchCount(), c.launchesBefore + 1);
        EXPECT_EQ(mmp.Count("20_game_launch"), 0);  // not before the attribution layer is ready
        mmp.BecomeReady();
        // The second signal must not send the event again, so launch 20 still counts one.
        mmp.BecomeReady();
        EXPECT_EQ(mmp.Count("20_game_launch"), c.expected);
    }
}

TEST_F(HubTest, FirstLaunchIsKnownFromTheHubsFirstFrame) {
    KSManager& hub = Start();
    EXPECT_FALSE(hub.IsFirstTimeAppLaunched());  // the count rises on the first frame
    engine->Step();
    EXPECT_TRUE(hub.IsFirstTimeAppLaunched());
    // Spells out the stored key instead of using the constant, so a renamed key, which would lose
    // the counts of existing players, fails here.
    EXPECT_EQ(Preferences::GetInt("KS_PLAYER_LAUNCH_COUNT1", 0), 1);
    // The restart keeps the stored preferences, so the new hub goes on from 1 to 2.
    KSManager& again = Restart();
    engine->Step();
    EXPECT_FALSE(again.IsFirstTimeAppLaunched());
    EXPECT_EQ(again.GetPlayerLaunchCount(), 2);
}

TEST_F(HubTest, StoreBuildSwitchesDebugLogsOffWhateverTheAssetSays) {
    for (bool testBuild : {true, false}) {
        SCOPED_TRACE(testBuild ? "test build" : "store build");
#ifndef NDEBUG
        if (!testBuild) continue;  // a debug build is always a test build
#endif
        // The hub switches flags off on the configuration object itself, so each pass drops the
        // cached one and starts from a newly loaded asset.
        Resources::ClearCache();
        // Edited before Start, as the hub picks up this same object; the comparison with
        // hub.ksConfig below confirms it.
        auto config = KSConfig::Create();
        config->activeLogs = KSLogCategories(7);
        config->ABDebugLog = true;
        LogCapture log;
        applicationOptions.developerBuild = testBuild;
        KSManager& hub = Start();
        engine->Step();
        EXPECT_EQ(KSManager::IsTestBuild(), testBuild);
        EXPECT_EQ(hub.ksConfig, config);
        EXPECT_EQ(int(hub.ksConfig->activeLogs), testBuild ? 7 : 0);
        EXPECT_EQ(hub.ksConfig->ABDebugLog, testBuild);
        EXPECT_EQ(ks::AResourcesManager::logResourceLoads, testBuild);
        EXPECT_EQ(log.Contains("[AB Testing] : "), testBuild);
    }
    // This flag is static and outlives the hub, so it is reset to keep resource logging out of
    // later tests.
    ks::AResourcesManager::logResourceLoads = false;
}

TEST_F(HubTest, DeploymentSettingsComeFromTheEnvironmentAndTheCommandLine) {
    ::setenv("WISPRUN_API_BASE", "http://127.0.0.1:8081/v", 1);
    ::setenv("WISPRUN_ATTRIBUTION_KEY", "ENVKEY", 1);
    ::setenv("WISPRUN_AD_UNIT_ANDROID_REWARDED", "env-rewarded", 1);
    // The variables must be set before this call, as the hub's configuration takes them in during
    // start-up. The single API base replaces both the production and the development address.
    KSManager& hub = Start();
    const KSConfig& config = *hub.ksConfig;
    EXPECT_EQ(config.ApiUrlProd, "http://127.0.0.1:8081/v");
    EXPECT_EQ(config.ApiUrlDev, "http://127.0.0.1:8081/v");
    EXPECT_EQ(config.MmpApiKey, "ENVKEY");
    EXPECT_EQ(config.AndroidRewarded, "env-rewarded");
    EXPECT_EQ(config.AndroidInterstitial, "local-android-interstitial");  // not overridden: the asset's

    // config is a reference taken earlier, so the new address has to reach the configuration
    // already in use, not just ones loaded later. It also wins over the environment's value.
    KSConfig::OverrideApiBase("http://127.0.0.1:9000/v");  // --api-base, after start-up
    EXPECT_EQ(config.ApiUrlProd, "http://127.0.0.1:9000/v");
    EXPECT_EQ(config.ApiUrlDev, "http://127.0.0.1:9000/v");
    KSConfig::OverrideApiBase("");
    ::unsetenv("WISPRUN_API_BASE");
    ::unsetenv("WISPRUN_ATTRIBUTION_KEY");
    ::unsetenv("WISPRUN_AD_UNIT_ANDROID_REWARDED");
}

TEST_F(HubTest, ConfigurationWarningsCarryTheirPrefix) {
    Start();
    LogCapture log;
    KSConfig::LogWarning("missing ad unit");
    // The prefix runs straight into the message, with no space between them.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Vantor][CONFIG]missing ad unit"));
}
