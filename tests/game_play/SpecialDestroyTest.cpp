// The DESTROY special map played by the autopilot: every wall it breaks counts on the record
// panel, and the count is stored as the map's record at the finish.
#include "PlayFixture.h"

#include "game/hazards/Wall.h"
#include "game/menus/MenuSpecialMapRecord.h"

namespace {

class SpecialDestroyTest : public PlayFixture {};

constexpr int kDestroyMap = 2;  // id in the catalogue's special rotation

TEST_F(SpecialDestroyTest, TheAutopilotBreaksTheWallsAndSetsTheRecord) {
    Start();
    BuildLevel(2);
    game().SetSpecialLevelId(kDestroyMap);
    game().SetState(States::Playing);
    game().SetState(States::Home);
    Frame();
    ASSERT_EQ(mapName(), "SpecialDestroy");
    ASSERT_EQ(game().map()->specialMapType, SpecialMapType::DESTROY);
    const int walls = int(game().map()->GetComponentsInChildren<Wall>().size());
    ASSERT_GE(walls, 5);
    TapPlay();
    ASSERT_EQ(game().state(), States::Playing);
    MenuSpecialMapRecord& panel = *game().menuGame->menuSpecialMapRecord;
    EXPECT_TRUE(panel.entity().activeInHierarchy());

    EXPECT_EQ(PlayOut(Autopilot::Mode::Steer), States::Win);
    EXPECT_EQ(TraceLines(R"("event":"wallBreak","runner":"Ghost","player":true)").size(), size_t(walls));
    EXPECT_EQ(TraceLines(R"("counted":true)").size(), size_t(walls));
    EXPECT_EQ(int(panel.timer), walls);
    EXPECT_EQ(progress().GetSpecialMapRecord(kDestroyMap), float(walls));
    // A special win leaves the regular level counter where it was.
    EXPECT_EQ(progress().GetLevel(), 2);
}

}  // namespace
