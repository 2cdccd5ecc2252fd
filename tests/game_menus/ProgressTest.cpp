// The progress store on the real key-value store, and the record panel's time text.
#include "MenusFixture.h"

#include "game/menus/MenuSpecialMapRecord.h"
#include "game/progression/DifficultyManager.h"
#include "kit/services/AnalyticsData.h"
#include "kit/services/AnalyticsManager.h"

// The store tests build a menu to get the kit and a DataManager running, then write and read
// progress values directly. The difficulty test goes through DifficultyManager and counts events
// in the analytics session. The time text needs none of this and runs without the fixture.
class ProgressTest : public MenusFixture {
protected:
    int Events(const std::string& name) {
        for (const auto& [key, count] : hub().analyticsManager->GetSession().events)
            if (key == name) return count;
        // An event that was not logged has no entry and counts as zero.
        return 0;
    }
};

TEST_F(ProgressTest, FreshStoreReadsDefaults) {
    Build("Menus/MenuLose");
    EXPECT_EQ(dataManager->GetLevel(), 1);
    EXPECT_EQ(dataManager->GetDifficulty(), 1);
    EXPECT_FALSE(dataManager->HasDifficulty());
    EXPECT_EQ(dataManager->GetCharacterUnlock(), 0);
    EXPECT_EQ(dataManager->GetHeroIndex(), 0);
    EXPECT_EQ(dataManager->GetSpecialMapId(), 0);
    EXPECT_EQ(dataManager->GetPseudo(), "Player");
    EXPECT_EQ(dataManager->GetNumCharacter(), -1);
    EXPECT_EQ(dataManager->GetSpecialMapRecord(3), 0);
    EXPECT_FALSE(dataManager->IsRecordSet(3));
    EXPECT_TRUE(dataManager->IsUnlockNumCharacter(0));
    EXPECT_FALSE(dataManager->IsUnlockNumCharacter(2));
    dataManager->UnlockNumCharacter(2);
    EXPECT_TRUE(dataManager->IsUnlockNumCharacter(2));
}

TEST_F(ProgressTest, LevelCounterMovesAndSurvivesARestart) {
    Build("Menus/MenuLose");
    EXPECT_EQ(dataManager->NextLevel(), 2);
    // The level is set again before each PrevLevel so every case starts from a known value: 3 - 1
    // gives 2, 3 - 5 stops at 1, and 1 - 0 stays at 1.
    dataManager->SetLevel(3);
    EXPECT_EQ(dataManager->PrevLevel(1), 2);
    dataManager->SetLevel(3);
    EXPECT_EQ(dataManager->PrevLevel(5), 1);
    dataManager->SetLevel(1);
    EXPECT_EQ(dataManager->PrevLevel(0), 1);
    dataManager->SetLevel(7);
    dataManager->SetSpecialMapRecord(3, 12.5f);
    Build("Menus/MenuLose");  // a new process on the same store
    // Build has pointed dataManager at a new component, so these values come from the store.
    EXPECT_EQ(dataManager->GetLevel(), 7);
    EXPECT_FLOAT_EQ(dataManager->GetSpecialMapRecord(3), 12.5f);
    EXPECT_TRUE(dataManager->IsRecordSet(3));
    EXPECT_FALSE(dataManager->IsRecordSet(2));
}

TEST_F(ProgressTest, DifficultyCountsTheExtremesOnEveryCall) {
    Build("Menus/MenuLose");
    auto* manager = world->AddComponent<DifficultyManager>();
    manager->ChangeDifficulty(Difficulty::MEDIUM);
    EXPECT_EQ(dataManager->GetDifficulty(), 1);
    manager->ChangeDifficulty(Difficulty::HARD);
    // The repeated HARD leaves the difficulty as it was but is still counted, hence 2 for
    // custom_event_5.
    manager->ChangeDifficulty(Difficulty::HARD);
    manager->ChangeDifficulty(Difficulty::EASY);
    EXPECT_EQ(dataManager->GetDifficulty(), 0);
    EXPECT_EQ(Events("custom_event_5"), 2);
    EXPECT_EQ(Events("custom_event_4"), 1);
}

TEST(RecordText, SecondsAsMinutesSecondsHundredths) {
    // 75.5 s is 1 minute, 15 seconds and 50 hundredths. Fields are padded to two digits, and a
    // negative time prints as zero.
    const std::pair<float, const char*> cases[] = {{75.5f, "01:15:50"}, {59.5f, "00:59:50"}, {0.07f, "00:00:07"},
                                                   {600, "10:00:00"},   {0, "00:00:00"},     {-2, "00:00:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(MenuSpecialMapRecord::GetBestScoreText(seconds), text) << seconds;
}
