// The special level offer over a launch on the real scene: when it opens, what accepting and
// declining lead to, the records of a special track and the SAVE countdown with its attack.
#include "GameFixture.h"

#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuSpecialMapRecord.h"

#include <vector>

class SpecialLevelTest : public GameFixture {
protected:
    std::string MapName() const { return game().map()->entity().name(); }
    std::string RecordText(const char* line) const {
        return Ui(std::string("MenuGame/Record/") + line)->GetComponent<wisp::Text>()->text;
    }
    // Wins `wins` regular runs from Home, declining any offer on the way; leaves the last win
    // screen open before its Next.
    void WinRegular(int wins) {
        for (int i = 0; i < wins; ++i) {
            if (i > 0) {
                if (NextOpensOffer()) TapUi("MenuWin/RewardLevel/Panel/Close");
                ASSERT_EQ(game().state(), States::Home);
            }
            StartRun();
            SkipToWin();
        }
    }
    // Accepts the offer opened by the second win of the launch and starts the special run.
    void AcceptSecondWinOffer() {
        WinRegular(2);
        ASSERT_TRUE(NextOpensOffer());
        TapUi("MenuWin/RewardLevel/Panel/Unlock");
        ASSERT_EQ(game().state(), States::Home);
        StartRun();
    }
};

TEST_F(SpecialLevelTest, OfferOpensAfterTheSecondFifthAndEighthWinsOnly) {
    Play();
    std::vector<int> offeredAt;
    for (int win = 1; win <= 9; ++win) {
        StartRun();
        SkipToWin();
        if (NextOpensOffer()) {
            offeredAt.push_back(win);
            EXPECT_FALSE(Shown("MenuWin/Content"));
            TapUi("MenuWin/RewardLevel/Panel/Close");
            EXPECT_FALSE(Shown("MenuWin/RewardLevel"));
        }
        ASSERT_EQ(game().state(), States::Home) << "win " << win;
        EXPECT_EQ(game().specialLevelId(), -1);
    }
    EXPECT_EQ(offeredAt, (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(progress().GetLevel(), 10);
    // Declined offers still move the rotation on: ids 0, 1, 2 were shown.
    EXPECT_EQ(progress().GetSpecialMapId(), 0);
}

TEST_F(SpecialLevelTest, AcceptingPlaysTheSpecialTrackAndItsWinKeepsTheLevel) {
    Play();
    AcceptSecondWinOffer();
    EXPECT_EQ(MapName(), "SpecialRun");
    EXPECT_EQ(game().specialLevelId(), 0);
    EXPECT_EQ(progress().GetLevel(), 3);
    EXPECT_TRUE(Shown("MenuGame/Record"));
    EXPECT_EQ(RecordText("Best"), "BEST: --:--:--");
    KSBehaviour::PLAYER->character->SetIsMoving(false);  // the clock runs all the same
    engine->Advance(12.5);
    EXPECT_EQ(RecordText("Current").substr(0, 6), "00:12:");

    CrossFinish();
    const float time = progress().GetSpecialMapRecord(0);
    EXPECT_NEAR(time, 12.5, 0.1);
    EXPECT_TRUE(progress().IsRecordSet(0));
    EXPECT_EQ(RecordText("Best"), "BEST: " + MenuSpecialMapRecord::GetBestScoreText(time));
    engine->Advance(1.0);
    EXPECT_EQ(RecordText("Current").substr(0, 6), "00:12:");  // the clock stopped at the line
    engine->Advance(1.6);
    ASSERT_EQ(game().state(), States::Win);
    EXPECT_EQ(progress().GetLevel(), 3);
    EXPECT_EQ(game().specialLevelId(), -1);
    engine->Advance(MenuWin::FILL_DURATION);
    EXPECT_FALSE(NextOpensOffer());
    EXPECT_EQ(MapName(), "Level02");  // the regular level it left
}

// A record stands until a run beats it: a stored 1 s is kept, a stored 500 s is replaced.
TEST_F(SpecialLevelTest, ARecordIsStoredOnlyWhenBetter) {
    for (float stored : {1.0f, 500.0f}) {
        SCOPED_TRACE(stored);
        Quit();
        wisp::Preferences::DeleteAll();
        Play();
        progress().SetSpecialMapRecord(0, stored);
        AcceptSecondWinOffer();
        EXPECT_EQ(RecordText("Best"), "BEST: " + MenuSpecialMapRecord::GetBestScoreText(stored));
        KSBehaviour::PLAYER->character->SetIsMoving(false);
        engine->Advance(20.0);
        CrossFinish();
        const float best = stored < 20 ? stored : progress().GetSpecialMapRecord(0);
        EXPECT_EQ(progress().GetSpecialMapRecord(0), best);
        if (stored > 20) {
            EXPECT_NEAR(best, 20, 0.1);
        }
        EXPECT_EQ(RecordText("Best"), "BEST: " + MenuSpecialMapRecord::GetBestScoreText(best));
    }
}

TEST_F(SpecialLevelTest, SaveCountdownEndsInTheAttack) {
    Play();
    progress().SetSpecialMapID(1);  // the SAVE track comes next in the rotation
    WinRegular(2);
    ASSERT_TRUE(NextOpensOffer());
    TapUi("MenuWin/RewardLevel/Panel/Unlock");
    ASSERT_EQ(MapName(), "SpecialSave");
    StartRun();
    Character& runner = *KSBehaviour::PLAYER->character;
    wisp::Entity& attackCam = *game().map()->camAnim;
    EXPECT_EQ(RecordText("Current").substr(0, 6), "00:29:");  // from 30 s, one frame gone
    EXPECT_EQ(RecordText("Best"), "BEST: 00:00:00");
    EXPECT_TRUE(attackCam.activeSelf());
    EXPECT_FALSE(runner.isMoving());
    engine->Advance(1.1);
    EXPECT_FALSE(attackCam.activeSelf());
    EXPECT_TRUE(runner.isMoving());
    runner.SetIsMoving(false);  // wait at the start for the clock to run out
    engine->Advance(10.0);
    EXPECT_EQ(RecordText("Current").substr(0, 5), "00:18");
    engine->Advance(19.0);
    EXPECT_EQ(RecordText("Current"), "00:00:00");
    EXPECT_TRUE(attackCam.activeSelf());
    engine->Advance(5.0);
    EXPECT_EQ(game().state(), States::Lose);
    EXPECT_EQ(game().specialLevelId(), -1);
    EXPECT_FALSE(progress().IsRecordSet(1));
}

// Leaving during the SAVE level's one-second hold: the released hold finds its level gone and
// leaves the rebuilt regular level alone.
TEST_F(SpecialLevelTest, BackDuringTheSaveHoldLeavesTheNextLevelAlone) {
    Play();
    progress().SetSpecialMapID(1);
    WinRegular(2);
    ASSERT_TRUE(NextOpensOffer());
    TapUi("MenuWin/RewardLevel/Panel/Unlock");
    StartRun();
    TapUi("MenuGame/Back");
    ASSERT_EQ(game().state(), States::Home);
    engine->Step();
    EXPECT_EQ(MapName(), "Level02");
    Character& runner = *KSBehaviour::PLAYER->character;
    engine->Advance(1.5);
    EXPECT_FALSE(runner.isMoving());
    EXPECT_FALSE(Shown("MenuGame/Record"));
}
