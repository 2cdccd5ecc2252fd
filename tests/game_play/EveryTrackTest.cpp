// Every regular track of the catalogue, at MEDIUM: the autopilot wins it through the portals
// its racing line takes, and a player who never steers loses it. Over the set every hero is
// possessed and every power used; played again taking the home screen's offers, every bonus
// is applied.
#include "PlayFixture.h"

#include "game/characters/HeroType.h"

#include <set>
#include <sstream>

namespace {
class EveryTrackTest : public PlayFixture {};

const char* const kBonusFlags[] = {"shield", "giant", "thanos", "fireMan", "surfer"};
}  // namespace

TEST_F(EveryTrackTest, AutopilotWinsAndIdleLosesEveryRegularTrack) {
    Start();
    const size_t tracks = KSBehaviour::RESOURCESMANAGER->maps.size();
    ASSERT_GE(tracks, 13u);  // the tutorial and twelve regular tracks
    std::set<std::string> possessed;
    std::string runs;  // the trace of the autopilot's runs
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
        runs += run;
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
    // Every power is used, by the autopilot or a rival: SharkMan's dive, IceQueen's beam, Electro's
    // lightning, SilverSurfer's board, Hulk's smash, IronMan's missile, a broken wall; and the
    // autopilot flies as SuperMan to its landing.
    for (const char* event : {"dive", "beam", "strike", "boardPiece", "smash", "missile", "wallBreak"})
        EXPECT_NE(runs.find(R"("event":")" + std::string(event) + "\""), std::string::npos) << event << " never seen";
    EXPECT_NE(runs.find(R"("event":"land","runner":"Ghost","player":true,"hero":"SuperMan")"), std::string::npos)
        << "the autopilot never flew as SuperMan";
    // SharkMan's dive into water, where no ground meets it.
    EXPECT_NE(runs.find(R"("event":"dive","runner":"Ghost","player":true,"ground":false)"), std::string::npos)
        << "the autopilot never swam";

    // The tracks once more, the autopilot taking each bonus the first time it is offered (the
    // draw decides which come when): each is applied at the start of a run, which still ends.
    Autopilot home(Autopilot::Mode::Steer);
    home.takeBonusOffers = true;
    std::set<std::string> applied;
    const int regular = int(tracks) - 1;
    for (int run = 0; run < 3 * regular && applied.size() < std::size(kBonusFlags); ++run) {
        BuildLevel(2 + run % regular);
        const std::string map = mapName();
        const size_t from = trace.str().size();
        ASSERT_TRUE(StartRun(home)) << map;
        const States outcome = PlayOut(Autopilot::Mode::Steer);
        EXPECT_TRUE(outcome == States::Win || outcome == States::Lose) << map << " never ended";
        std::istringstream lines(trace.str().substr(from));
        for (std::string line; std::getline(lines, line);)
            if (line.find(R"("event":"bonus",)") != std::string::npos)
                for (const char* bonus : kBonusFlags)
                    if (line.find("\"" + std::string(bonus) + "\":true") != std::string::npos) applied.insert(bonus);
    }
    for (const char* bonus : kBonusFlags) EXPECT_TRUE(applied.count(bonus)) << bonus << " never applied";
}
