// Every regular track of the catalogue, at MEDIUM: the autopilot wins it, and a player who
// never steers loses it.
#include "PlayFixture.h"

namespace {
class EveryTrackTest : public PlayFixture {};
}  // namespace

TEST_F(EveryTrackTest, AutopilotWinsAndIdleLosesEveryRegularTrack) {
    Start();
    const size_t tracks = KSBehaviour::RESOURCESMANAGER->maps.size();
    ASSERT_GE(tracks, 13u);  // the tutorial and twelve regular tracks
    // Level 1 is the tutorial; levels 2 .. n play the regular tracks in order.
    for (int level = 2; level <= int(tracks); ++level) {
        BuildLevel(level);
        const std::string map = mapName();
        TapPlay();
        ASSERT_EQ(game().state(), States::Playing) << map;
        EXPECT_EQ(PlayOut(Autopilot::Mode::Steer), States::Win) << map << " was not won by the autopilot";

        BuildLevel(level);
        ASSERT_EQ(mapName(), map);
        TapPlay();
        ASSERT_EQ(game().state(), States::Playing) << map;
        EXPECT_EQ(PlayOut(Autopilot::Mode::Idle), States::Lose) << map << " was not lost without steering";
    }
    ASSERT_EQ(levels.entries().size(), 2 * (tracks - 1));
    for (const LevelLog::Entry& e : levels.entries()) EXPECT_GT(e.runSeconds, 1.0) << LevelLog::Describe(e);
}
