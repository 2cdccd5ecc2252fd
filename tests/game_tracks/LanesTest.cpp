// Lanes: the default lanes, dodging gaps, passing through chosen objects, and the ground check.
#include "TrackFixture.h"

#include <gtest/gtest.h>

namespace {

// Follows the three lanes over gaps at 20 to 24 and at 34 to 38. The first leaves ground only from
// 0.2 to 2, so the player at 0 and AI1 at -1.2 must move over; the second leaves a strip of 1.4 on
// each side of the middle.
TEST(TrackLanesTest, LanesDodgeGapsAndStayOnTheGround) {
    ParsedTrack t(R"({"width": 4, "segments": [{"length": 20}, {"length": 4, "gap": [-2, 0.2]}, {"length": 10},
        {"length": 4, "gap": [-0.6, 0.6]}, {"length": 20}]})");
    ASSERT_TRUE(t.ok);
    // The message is evaluated only when the assertion fails, so errors()[0] is read only from a
    // list that has an entry.
    ASSERT_TRUE(t.lanes->errors().empty()) << t.lanes->errors()[0];
    const TrackGeometry& g = *t.geometry;
    for (int lane = 0; lane < kLaneCount; ++lane) {
        SCOPED_TRACE(LaneName(Lane(lane)));
        // Steps of 0.1 also sample the moves into and out of each gap, on to 3 units past the
        // finish line.
        for (float d = t.track.spawnAt; d < t.track.FinishDistance() + 3; d += 0.1f)
            ASSERT_TRUE(g.HasGround(d, t.lanes->Offset(Lane(lane), d), 0.5f)) << "distance " << d;
    }
    // Away from gaps the default lanes hold: the player in the middle, the rivals either side.
    EXPECT_EQ(t.lanes->Offset(Lane::Player, 5), 0);
    // A rival's own lane lies 0.3 of the width from the middle: 0.3 * 4 = 1.2.
    EXPECT_NEAR(t.lanes->Offset(Lane::AI1, 5), -1.2f, 1e-4);
    EXPECT_NEAR(t.lanes->Offset(Lane::AI2, 5), 1.2f, 1e-4);
    // The rival already clear of the first gap is left alone there.
    EXPECT_NEAR(t.lanes->Offset(Lane::AI2, 22), 1.2f, 1e-4);
}

TEST(TrackLanesTest, TheRacingLinePassesThroughChosenObjects) {
    ParsedTrack t(R"({"width": 5, "segments": [{"length": 40}],
        "objects": [{"kind": "portal", "at": 15, "offset": -1.5, "lanes": ["player"]}, {"kind": "portal", "at": 25, "offset": 1.5}]})");
    ASSERT_TRUE(t.ok);
    EXPECT_NEAR(t.lanes->Offset(Lane::Player, 15), -1.5f, 1e-4);
    // This portal lists no lanes, so it draws no one: the player is back in the middle although
    // the portal stands at 1.5.
    EXPECT_NEAR(t.lanes->Offset(Lane::Player, 25), 0, 1e-4);
    EXPECT_NEAR(t.lanes->Offset(Lane::AI1, 15), -1.5f, 1e-4);  // rivals keep their lanes
}

TEST(TrackLanesTest, EachLaneTakesThePortalChosenForItInARow) {
    // Three portals share the width of 4.5 in slots of 1.5, centred at -1.5, 0 and 1.5 in the
    // order of the heroes. Two lanes may choose the same portal, as the player and AI1 do here.
    ParsedTrack t(R"({"width": 4.5, "segments": [{"length": 40}],
        "objects": [{"at": 20, "heroes": ["Hulk", "Flash", "IronMan"], "player": "IronMan", "AI1": "IronMan", "AI2": "Hulk"}]})");
    ASSERT_TRUE(t.ok) << t.errors[0];
    EXPECT_NEAR(t.lanes->Offset(Lane::Player, 20), 1.5f, 1e-4);
    EXPECT_NEAR(t.lanes->Offset(Lane::AI1, 20), 1.5f, 1e-4);
    EXPECT_NEAR(t.lanes->Offset(Lane::AI2, 20), -1.5f, 1e-4);
    // Away from the row every lane is back on its own.
    EXPECT_NEAR(t.lanes->Offset(Lane::AI1, 30), -0.3f * 4.5f, 1e-4);
}

TEST(TrackLanesTest, ASwimmingLaneCrossesTheMiddleOfItsWaterAndTheOthersGoAround) {
    ParsedTrack t(R"({"width": 4, "segments": [{"length": 20}, {"length": 4, "gap": [-2, -0.2], "water": ["player"]},
        {"length": 20}]})");
    ASSERT_TRUE(t.ok) << t.errors[0];
    EXPECT_TRUE(t.lanes->errors().empty()) << t.lanes->errors()[0];
    // The water is built over the gap, from the segment's start over its length.
    ASSERT_EQ(t.track.objects.size(), 1u);
    const TrackObject& water = t.track.objects[0];
    EXPECT_EQ(water.kind, "water");
    // The number is the segment's place in the list, counted from 1.
    EXPECT_EQ(water.name, "Water2");
    EXPECT_EQ(water.at, 20);
    // The water takes its place and width from the gap: the middle of -2 and -0.2 is -1.1, and the
    // width is 1.8.
    EXPECT_NEAR(water.offset, -1.1f, 1e-4);
    const nlohmann::json surface = nlohmann::json::parse(water.overrides).at("WaterSurface");
    EXPECT_NEAR(surface.at("length").get<float>(), 4, 1e-4);
    EXPECT_NEAR(surface.at("width").get<float>(), 1.8f, 1e-4);
    for (float d = 20; d <= 24; d += 0.5f) {
        EXPECT_NEAR(t.lanes->Offset(Lane::Player, d), -1.1f, 1e-4) << "distance " << d;
        // The 0.01 taken off the margin keeps rounding from failing a lane that runs exactly at
        // the margin.
        EXPECT_TRUE(t.geometry->HasGround(d, t.lanes->Offset(Lane::AI1, d), TrackLanes::kMargin - 0.01f));
    }
    EXPECT_EQ(t.lanes->Offset(Lane::Player, 35), 0);
}

// Lane mistakes are kept apart from parse errors: both tracks parse, and the messages come from
// the lanes. AI2 is sent to 3 where the edge is at 2; the second track leaves only 1.25 - 0.3 =
// 0.95 of ground on each side of its gap.
TEST(TrackLanesTest, LanesThatLeaveTheGroundAreReported) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"width": 4, "lanes": {"AI2": [[0, 1], [20, 3]]}, "segments": [{"length": 40}]})",
         "lane AI2 leaves the ground at distance"},
        {R"({"width": 4, "segments": [{"length": 10}, {"length": 10, "width": 2.5, "gap": [-0.3, 0.3]}, {"length": 20}]})",
         "segment 2: the gap leaves no room for lane player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ParsedTrack t(c.json);
        ASSERT_TRUE(t.ok);
        std::string all;
        for (const std::string& e : t.lanes->errors()) all += e + "\n";
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
    }
}

}  // namespace
