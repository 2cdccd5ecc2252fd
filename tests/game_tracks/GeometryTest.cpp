// The centre line, the surface boxes, the rails and the "Death" zones of a track.
#include "TrackFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wisp;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Whether a box (in the level's frame) holds a point.
bool Contains(const TrackBox& box, const Vec3& p) {
    Vec3 local = glm::inverse(math::Euler(0, box.yaw, 0)) * (p - box.center);
    return std::abs(local.x) <= box.size.x / 2 && std::abs(local.y) <= box.size.y / 2 &&
           std::abs(local.z) <= box.size.z / 2;
}
bool AnyContains(const std::vector<TrackBox>& boxes, const Vec3& p) {
    for (const TrackBox& b : boxes)
        if (Contains(b, p)) return true;
    return false;
}

TEST(TrackGeometryTest, CurvesEndWhereTheirTurnAndRadiusSay) {
    ParsedTrack t(
        R"({"segments": [{"length": 10}, {"turn": 90, "radius": 10}, {"turn": -180, "radius": 5}, {"length": 10}]})");
    ASSERT_TRUE(t.ok);
    const TrackGeometry& g = *t.geometry;
    ExpectNear(g.PoseAt(10).position, {0, 0, 10});
    // A right turn of 90° with radius 10 from heading +z ends 10 right and 10 on, heading +x.
    TrackPose end = g.PoseAt(10 + 5 * float(M_PI));
    ExpectNear(end.position, {10, 0, 20});
    EXPECT_NEAR(end.heading, 90, 1e-3);
    ExpectNear(end.Forward(), {1, 0, 0});
    // Then a left U-turn of radius 5 comes back along -x, 10 further on the left side.
    TrackPose back = g.PoseAt(10 + 5 * float(M_PI) + 5 * float(M_PI));
    ExpectNear(back.position, {10, 0, 30});
    EXPECT_NEAR(back.heading, -90, 1e-3);
    ExpectNear(g.PoseAt(g.length()).position, {0, 0, 30});
    EXPECT_EQ(g.SegmentAt(12), 1);
}

TEST(TrackGeometryTest, SurfaceCoversTheWidthOnStraightsAndCurvesButNotTheGaps) {
    ParsedTrack t(
        R"({"width": 4, "segments": [{"length": 10}, {"turn": 120, "radius": 6}, {"length": 6, "gap": [-2, -0.5]},
        {"turn": -45, "radius": 4}, {"length": 10}]})");
    ASSERT_TRUE(t.ok);
    const TrackGeometry& g = *t.geometry;
    // Curve pieces overlap their neighbours by a few hundredths at the seams.
    float gapStart = g.SegmentStart(2), gapEnd = g.SegmentStart(3);
    for (float d = 0.05f; d < g.length(); d += 0.2f)
        for (float o = -1.95f; o <= 1.95f; o += 0.13f) {
            if (std::abs(d - gapStart) < 0.15f || std::abs(d - gapEnd) < 0.15f) continue;
            Vec3 p = g.PoseAt(d).Lateral(o) - Vec3(0, 0.05f, 0);  // just under the top
            bool inGap = g.SegmentAt(d) == 2 && o > -2 && o < -0.5f;
            ASSERT_EQ(AnyContains(g.ground(), p), !inGap) << "distance " << d << " offset " << o;
            ASSERT_EQ(g.HasGround(d, o), !inGap);
            // Under a gap, a falling runner meets a Death zone before the floor.
            Vec3 below = g.PoseAt(d).Lateral(o) + Vec3(0, -1.0f, 0);
            ASSERT_EQ(AnyContains(g.gapZones(), below), inGap) << "distance " << d << " offset " << o;
        }
    // Nothing of the surface lies beyond its edges.
    for (float d = 0.5f; d < g.length(); d += 0.5f)
        for (float o : {-2.3f, 2.3f}) EXPECT_FALSE(AnyContains(g.ground(), g.PoseAt(d).Lateral(o) - Vec3(0, 0.05f, 0)));
}

TEST(TrackGeometryTest, EveryWayOffTheTrackEndsInTheDeathFloor) {
    ParsedTrack t(R"({"width": 4, "segments": [{"length": 20}, {"turn": 180, "radius": 8}, {"length": 20}]})");
    ASSERT_TRUE(t.ok);
    const TrackGeometry& g = *t.geometry;
    const TrackBox& floor = g.deathFloor();
    EXPECT_LT(floor.center.y + floor.size.y / 2, -TrackGeometry::kGroundThickness);
    for (float d = 0; d <= g.length(); d += 1)
        for (float o : {-8.0f, -2.5f, 2.5f, 8.0f})
            EXPECT_TRUE(Contains(floor, g.PoseAt(d).Lateral(o) + Vec3(0, -3.5f, 0)));
    // Past the end of the track as well.
    TrackPose end = g.PoseAt(g.length());
    EXPECT_TRUE(Contains(floor, end.position + end.Forward() * 5.0f + Vec3(0, -3.5f, 0)));
}

TEST(TrackGeometryTest, RailsStandOutsideTheWidthOnlyWhereAsked) {
    ParsedTrack t(
        R"({"width": 4, "segments": [{"length": 10}, {"length": 10, "rails": "left"}, {"length": 10, "rails": "none"}]})");
    ASSERT_TRUE(t.ok);
    const TrackGeometry& g = *t.geometry;
    auto railAt = [&](float d, float o) { return AnyContains(g.rails(), g.PoseAt(d).Lateral(o) + Vec3(0, 0.3f, 0)); };
    EXPECT_TRUE(railAt(5, -2.1f));
    EXPECT_TRUE(railAt(5, 2.1f));
    EXPECT_TRUE(railAt(15, -2.1f));
    EXPECT_FALSE(railAt(15, 2.1f));
    EXPECT_FALSE(railAt(25, -2.1f));
    EXPECT_FALSE(railAt(5, 1.9f));  // the width itself stays free
    // Sides without rails get a painted edge line.
    EXPECT_TRUE(AnyContains(g.edgeLines(), g.PoseAt(15).Lateral(1.95f)));
    EXPECT_FALSE(AnyContains(g.edgeLines(), g.PoseAt(15).Lateral(-1.95f)));
}

}  // namespace
