// Rivals walk their waypoint chains: the next waypoint once strictly closer than the map's
// distance, the last one kept as the target past the end of the chain.
#include "RunFixture.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace wisp;

namespace {
class RivalWalkTest : public RunFixture {
protected:
    void PlaceBefore(Character& c, const Transform& waypoint, float distance) {
        Vec3 w = waypoint.position();
        c.transform().SetPosition({w.x, w.y, w.z - distance});
    }
};
}  // namespace

TEST_F(RivalWalkTest, ChainsStartAtTheFirstWaypointUnderTheirRoot) {
    Start();
    ASSERT_EQ(map().targetsAI1.size(), 5u);
    EXPECT_EQ(map().targetsAI1[0], map().targetA1Parent);
    EXPECT_EQ(rival(1).aiCurrentTarget, map().targetsAI1[1]);
    EXPECT_EQ(rival(2).aiCurrentTarget, map().targetsAI2[1]);
}

TEST_F(RivalWalkTest, ARivalMovesOnOnlyWhenStrictlyCloserThanTheDistance) {
    Start();
    ASSERT_FLOAT_EQ(map().distanceAIToTarget, 1.0f);
    Character& ai = rival(1);
    PlaceBefore(ai, *map().targetsAI1[1], 1.0f);
    engine->Step();
    EXPECT_EQ(map().AI1TargetIndex, 1);
    PlaceBefore(ai, *map().targetsAI1[1], 0.99f);
    engine->Step();
    EXPECT_EQ(map().AI1TargetIndex, 2);
    EXPECT_EQ(ai.aiCurrentTarget, map().targetsAI1[2]);
}

TEST_F(RivalWalkTest, PastTheEndOfTheChainTheLastWaypointStaysTheTarget) {
    Start();
    Character& ai = rival(2);
    const auto& chain = map().targetsAI2;
    for (size_t i = 1; i < chain.size(); ++i) {
        PlaceBefore(ai, *chain[i], 0.5f);
        engine->Step();
    }
    ASSERT_EQ(ai.aiCurrentTarget, chain.back());
    // Standing at the last waypoint, the index keeps growing and nothing reads past the chain.
    engine->RunFrames(10);
    EXPECT_GT(map().AI2TargetIndex, int(chain.size()));
    EXPECT_EQ(ai.aiCurrentTarget, chain.back());
}

TEST_F(RivalWalkTest, ARivalTurnsTenDegreesPerStepTowardAWaypointBehindIt) {
    Start();
    Character& ai = rival(1);
    // The waypoint straight to its right: 90 degrees to turn.
    Transform& target = *map().targetsAI1[1];
    Vec3 p = ai.transform().position();
    target.SetPosition({p.x + 5, p.y, p.z});
    // Every physics step turns it by exactly 10 degrees until it faces the waypoint.
    for (int i = 0; i < 3; ++i) {
        float before = Heading(ai);
        engine->Step(0.02);
        float turned = Heading(ai) - before;
        EXPECT_NEAR(std::fmod(turned, 10.0f), 0, 0.05f) << turned;
        EXPECT_GT(turned, 5.0f);
    }
    engine->Advance(0.3, 0.02);
    EXPECT_NEAR(Heading(ai), 90.0f, 0.5f);
    EXPECT_NEAR(glm::distance(ai.transform().position(), p), 0, 0.01f) << "rivals only turn at Home";
}

TEST_F(RivalWalkTest, ALevelWithoutRivalsSwitchesItsRivalsOffAndPlays) {
    Start();
    // The developer track with its rivals still in the template, but hasIA off.
    nlohmann::json level = nlohmann::json::parse(std::ifstream(Resources::Root() / "Dev/RunTrack.template.json"));
    level["components"][0]["hasIA"] = false;
    ContentErrors errors;
    track = Template::FromJson(level, "RunTrack without rivals", errors);
    ASSERT_TRUE(track) << errors.size();
    Home();
    EXPECT_FALSE(map().AI1->entity().activeSelf());
    EXPECT_FALSE(map().AI2->entity().activeSelf());
    EXPECT_TRUE(map().targetsAI1.empty());
    Play();
    engine->Advance(1);
    EXPECT_EQ(game().state(), States::Playing);
    EXPECT_GT(runner().transform().position().z, 2.5f);
}
