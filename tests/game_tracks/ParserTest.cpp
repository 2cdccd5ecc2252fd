// The track format: defaults, and a message naming the place of every mistake.
#include "TrackFixture.h"

#include <gtest/gtest.h>

namespace {

// The first segment takes the track's width and rails, and the second replaces both. The third has
// a gap that starts right at the left edge, -2.5 on a width of 5, which is allowed.
TEST(TrackParserTest, DefaultsComeFromTheTrackAndSegmentsOverrideThem) {
    ParsedTrack t(R"({"width": 5, "rails": "left", "segments": [
        {"length": 10}, {"turn": -90, "radius": 8, "width": 4, "rails": "none"}, {"length": 12, "gap": [-2.5, 0]}],
        "map": {"specialMapType": "RUN", "excludedBonus": ["Giant", "Thanos"], "hasIA": false}})");
    // The message handles an empty error list too, since a failed parse that reported nothing
    // would otherwise be indexed at 0.
    ASSERT_TRUE(t.ok) << (t.errors.empty() ? "" : t.errors[0]);
    ASSERT_EQ(t.track.segments.size(), 3u);
    EXPECT_EQ(t.track.segments[0].width, 5);
    EXPECT_EQ(t.track.segments[0].rails, Rails::Left);
    EXPECT_EQ(t.track.segments[1].rails, Rails::None);
    // A turn's length is its arc along the middle, 8 * pi / 2 = 12.57. It is positive although the
    // turn is -90.
    EXPECT_NEAR(t.track.segments[1].length, 8 * 3.14159265f / 2, 1e-4);
    EXPECT_TRUE(t.track.segments[2].hasGap);
    // The parsed track holds plain numbers for the names in the JSON: RUN is 1, and the bonuses
    // Giant and Thanos are 2 and 3.
    EXPECT_EQ(t.track.map.specialMapType, 1);
    EXPECT_EQ(t.track.map.excludedBonus, (std::vector<int>{2, 3}));
    EXPECT_EQ(t.track.map.playerCharacter, "Characters/Ghost");
    // Without finishAt, the finish lies 5 units before the end: 10 + 12.57 + 12 = 34.57 gives
    // 29.57.
    EXPECT_NEAR(t.track.FinishDistance(), t.track.Length() - 5, 1e-4);
}

// Pairs a track with one mistake and a fragment that must appear among the reported errors.
struct BrokenCase {
    const char* json;
    const char* message;
};

// Each message has to lead an author to the place of the mistake. Segments and objects are counted
// from 1, so the bad fourth segment of the first case is "segment 4", not 3.
TEST(TrackParserTest, MistakesNameTheSegmentOrObjectAndTheProblem) {
    // Some cases sit on a limit or depend on reserved names. A finish at 28 of 30 leaves 2 units
    // where 4 are needed; a track of 8 puts the default finish at 3, too near the spawn; 1e39 is
    // beyond the largest float, about 3.4e38. Water in segment 1 reserves the name Water1, and a
    // row named R reserves R_2 for its second portal, so no later object may use them.
    const BrokenCase cases[] = {
        {R"({"segments": [{"length": 10}, {"length": 10}, {"length": 10}, {"length": 10, "width": 0}]})",
         "segment 4: width must be > 0"},
        {R"({"segments": [{"length": -3}, {"length": 20}]})", "segment 1: length must be > 0"},
        {R"({"segments": [{"length": 20}, {"turn": 30, "radius": 1e39}]})", "segment 2: the segment is longer than"},
        {R"({"segments": [{"length": 20, "width": 500}]})", "segment 1: width must be at most"},
        {R"({"segments": [{"length": 20}, {"turn": 90}]})", "segment 2: radius must be > 0"},
        {R"({"segments": [{"length": 20}, {"turn": 90, "radius": 1.5}]})", "segment 2: radius must be at least half"},
        {R"({"segments": [{"length": 20}, {"turn": 0, "radius": 9}]})", "segment 2: turn must be between"},
        {R"({"segments": [{"length": 20, "turn": 90, "radius": 9}]})", "segment 1: give either a length"},
        {R"({"segments": [{"lenght": 20}]})", "segment 1: unknown key 'lenght'"},
        {R"({"segments": [{"length": 20, "gap": [1, -1]}]})", "segment 1: gap must go from left to right"},
        {R"({"segments": [{"length": 20, "gap": [-2, 3]}]})", "segment 1: gap must lie within the width"},
        {R"({"segments": [{"length": 20, "gap": [-2, 2]}]})", "segment 1: gap covers the whole width"},
        {R"({"segments": [{"length": 20, "rails": "top"}]})", "segment 1: rails must be"},
        {R"({"segments": [{"length": 20, "water": ["player"]}]})", "segment 1: water fills a gap: give the gap too"},
        {R"({"segments": [{"length": 20}, {"turn": 90, "radius": 9, "gap": [-1, 0], "water": []}]})",
         "segment 2: water lies on straights only"},
        {R"({"segments": [{"length": 20, "gap": [-1, 0], "water": ["shark"]}]})", "segment 1: lanes must be a list of"},
        {R"({"segments": [{"length": 20, "gap": [-1, 0], "water": []}, {"length": 20}], "objects": [{"kind": "a", "at": 3, "name": "Water1"}]})",
         "object 1: name 'Water1' is taken by the water of segment 1"},
        {R"({"segments": []})", "segments must be a non-empty list"},
        {R"({"segments": [{"length": 30}], "objects": [{"at": 3}]})", "object 1: kind is missing"},
        {R"({"segments": [{"length": 30}], "objects": [{"kind": "a", "at": 3, "name": "x"}, {"kind": "a", "at": 5, "name": "x"}]})",
         "object 2: name 'x' is taken by object 1"},
        {R"({"segments": [{"length": 30}], "objects": [{"kind": "a", "at": 40}]})",
         "object 1: at lies outside the track"},
        {R"({"segments": [{"length": 30}], "map": {"specialMapType": "FAST"}})", "map: specialMapType must be"},
        {R"({"segments": [{"length": 30}], "map": {"excludedBonus": ["Cape"]}})", "map: unknown bonus \"Cape\""},
        {R"({"segments": [{"length": 30}], "map": {"specialMapType": "SAVE"}})",
         "a SAVE map needs characterAnimator and camAnim"},
        {R"({"segments": [{"length": 30}], "map": {"camAnim": "Nobody/Cam"}})", "camAnim names no object"},
        {R"({"segments": [{"length": 30}], "lanes": {"AI1": [[5, 1], [2, 0]]}})", "lane AI1: distances must grow"},
        {R"({"segments": [{"length": 30}], "finishAt": 28})", "at least 4 units past the finish line"},
        {R"({"segments": [{"length": 8}]})", "more than 5 units past the spawn"},
        {R"({"segments": [{"length": 30}], "objects": [{"at": 9, "heroes": ["Hulk"]}]})",
         "object 1: heroes must list two or three portals"},
        {R"({"segments": [{"length": 30}], "objects": [{"at": 9, "heroes": ["Hulk", "Batman"]}]})",
         "object 1: unknown hero 'Batman'"},
        {R"({"segments": [{"length": 30}], "objects": [{"at": 9, "heroes": ["Hulk", "Flash"], "AI1": "Thanos"}]})",
         "object 1: AI1 must name one portal of the row"},
        {R"({"segments": [{"length": 30}], "objects": [{"at": 9, "heroes": ["Random", "Random"], "player": "Random"}]})",
         "object 1: player must name one portal of the row (it appears twice)"},
        {R"({"segments": [{"length": 30}], "objects": [{"kind": "wall", "at": 9, "span": true, "offset": 1}]})",
         "object 1: a span lies across the whole track: give no offset"},
        {R"({"segments": [{"length": 30}], "objects": [{"kind": "wall", "at": 9, "lanes": ["AI3"]}]})",
         "object 1: lanes must be a list of"},
        {R"({"segments": [{"length": 30}], "objects": [{"at": 9, "heroes": ["Hulk", "Flash"], "name": "R"},
             {"kind": "wall", "at": 12, "name": "R_2"}]})",
         "object 2: name 'R_2' is taken by object 1"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.json);
        // The text itself must be valid JSON, because ParsedTrack parses it before the track
        // parser sees it. Geometry and lanes stay null for a rejected track, so only the errors
        // may be read here.
        ParsedTrack t(c.json);
        EXPECT_FALSE(t.ok);
        std::string all;
        // The errors are joined so that the expected one may stand anywhere among several, and a
        // failure prints them all.
        for (const std::string& e : t.errors) all += e + "\n";
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
    }
}

}  // namespace
