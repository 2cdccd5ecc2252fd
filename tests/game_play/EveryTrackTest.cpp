// Every regular track of the catalogue, at MEDIUM: the autopilot wins it through the portals
// its racing line takes, and a player who never steers loses it.
#include "PlayFixture.h"

#include "game/characters/HeroType.h"

#include <set>

namespace {
class EveryTrackTest : public PlayFixture {};
}  // namespace

TEST_F(EveryTrackTest, AutopilotWinsAndIdleLosesEveryRegularTrack) {
    Start();
    const size_t tracks = KSBehaviour::RESOURCESMANAGER->maps.size();
    ASSERT_GE(tracks, 13u);  // the tutorial and twelve regular tracks
    std::set<std::string> possessed;
    // Level 1 is the tutorial; levels 2 .. n play the regular tracks in order.
    for (int level = 2; level <= int(tracks); ++level) {
        BuildLevel(level);
        const std::string map = mapName();
        TapPlay();
        ASSERT_EQ(game().state(), States::Playing) << map;
        const size_t from = trace.str().size();
        EXPECT_EQ(PlayOut(Autopilot::Mode::Steer), States::Win) << map << " was not won by the autopilot";
        // The racing line takes the heroes that get through: the player's form is never lost.
        const std::string run = trace.str().substr(from);
        EXPECT_EQ(run.find(R"("event":"heroLost","runner":"Ghost","player":true)"), std::string::npos)
            << map << " cost the autopilot its hero";
        for (int hero = 0; hero < kHeroCount; ++hero) {
            const std::string name = HeroName(HeroType(hero));
            if (run.find(R"("player":true,"hero":")" + name + "\"") != std::string::npos) possessed.insert(name);
        }

        BuildLevel(level);
        ASSERT_EQ(mapName(), map);
        TapPlay();
        ASSERT_EQ(game().state(), States::Playing) << map;
        EXPECT_EQ(PlayOut(Autopilot::Mode::Idle), States::Lose) << map << " was not lost without steering";
    }
    ASSERT_EQ(levels.entries().size(), 2 * (tracks - 1));
    for (const LevelLog::Entry& e : levels.entries()) EXPECT_GT(e.runSeconds, 1.0) << LevelLog::Describe(e);
    // Over the track set the autopilot possesses every hero.
    for (int hero = 0; hero < kHeroCount; ++hero)
        EXPECT_TRUE(possessed.count(HeroName(HeroType(hero)))) << HeroName(HeroType(hero)) << " never possessed";
}
