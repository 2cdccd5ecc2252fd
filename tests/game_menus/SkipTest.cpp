// The in-run skip: a rewarded ad that earns the win, but only for a run still in progress.
#include "GameFixture.h"

class SkipTest : public GameFixture {};

TEST_F(SkipTest, TheRewardWinsOnlyARunStillInProgress) {
    Play();
    StartRun();
    const int level = progress().GetLevel();
    TapUi("MenuGame/Skip");
    engine->Step();
    // The run ends while the ad is on screen (a fall or a rival at the line).
    ASSERT_TRUE(game().ApplyOutcome(States::Lose));
    WatchAd();
    EXPECT_EQ(game().state(), States::Lose);
    EXPECT_EQ(progress().GetLevel(), level);

    TapUi("MenuLose/Retry");
    engine->Advance(1.0);
    StartRun();
    SkipToWin();
    EXPECT_EQ(progress().GetLevel(), level + 1);
}
