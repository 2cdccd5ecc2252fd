// The adaptive zone over a launch's results, the difficulty it stores at the next Home, and
// the rivals' speeds that difficulty gives the levels built after it.
#include "RunFixture.h"

#include "kit/core/ADataManager.h"

#include <string>

using namespace wisp;

namespace {
class DifficultyZoneTest : public RunFixture {
protected:
    // Plays one run to `outcome` and goes back to Home.
    void Result(char outcome) {
        Play();
        ASSERT_TRUE(game().ApplyOutcome(outcome == 'W' ? States::Win : States::Lose));
        engine->Step();
        Home();
    }
    float RivalSpeed() const { return rival(1).characterSpeed; }
};
}  // namespace

TEST_F(DifficultyZoneTest, ZoneAfterWinsAndLossesAndTheRivalsItMakes) {
    struct Case {
        const char* results;
        int zone;
        int difficulty;
        float rivalFactor;
    };
    for (Case c : {Case{"W", 1, 1, 1.0f}, Case{"WW", 2, 2, 1.3f}, Case{"WWW", 3, 2, 1.3f}, Case{"WWL", 0, 1, 1.0f},
                   Case{"L", -1, 1, 1.0f}, Case{"LL", -2, 0, 0.8f}, Case{"LLW", 0, 1, 1.0f}, Case{"LLL", -3, 0, 0.8f},
                   Case{"LLLW", 0, 1, 1.0f}}) {
        SCOPED_TRACE(c.results);
        Quit();
        Start();
        for (const char* r = c.results; *r; ++r) Result(*r);
        EXPECT_EQ(game().adaptativeZone, c.zone);
        EXPECT_EQ(KSBehaviour::DATAMANAGER->GetDifficulty(), c.difficulty);
        // The level just built took the difficulty stored before this Home; the next one runs
        // at the new difficulty.
        Home();
        EXPECT_NEAR(RivalSpeed(), RivalTemplateSpeed() * c.rivalFactor, 1e-6f);
        EXPECT_EQ(game().adaptativeZone, c.zone) << "leaving a run with Back keeps the zone";
    }
}

TEST_F(DifficultyZoneTest, TheStoredDifficultyDrivesTheFirstLevelThenTheZoneTakesOver) {
    Start([] { ks::ADataManager::SetInt(DataManager::DIFFICULTY, 0); });
    EXPECT_NEAR(RivalSpeed(), RivalTemplateSpeed() * 0.8f, 1e-6f);
    EXPECT_NEAR(runner().characterSpeed, 0.06f, 1e-6f) << "the player's speed ignores the difficulty";
    EXPECT_EQ(KSBehaviour::DATAMANAGER->GetDifficulty(), 1);
    Home();
    EXPECT_NEAR(RivalSpeed(), RivalTemplateSpeed(), 1e-6f);
}

TEST_F(DifficultyZoneTest, AStoredDifficultyOutsideTheListReadsAsMedium) {
    for (int stored : {-1, 3, 7}) {
        SCOPED_TRACE(stored);
        Quit();
        Start([stored] { ks::ADataManager::SetInt(DataManager::DIFFICULTY, stored); });
        EXPECT_NEAR(RivalSpeed(), RivalTemplateSpeed(), 1e-6f);
        EXPECT_FLOAT_EQ(Character::AiSpeedMultiplier(stored), 1.0f);
    }
}

TEST_F(DifficultyZoneTest, AFasterRivalWinsTheRaceAtHard) {
    Start([] { ks::ADataManager::SetInt(DataManager::DIFFICULTY, 2); });
    Play();
    for (int i = 0; i < 60 * 20 && game().state() == States::Playing; ++i) engine->Step();
    EXPECT_EQ(game().state(), States::Lose);
    EXPECT_GE(TraceCount("\"event\":\"finish\",\"runner\":\"AI"), 1);
    EXPECT_EQ(TraceCount("\"event\":\"finish\",\"runner\":\"Ghost"), 0);
    EXPECT_EQ(StateEvents("Lose"), 1);
}
