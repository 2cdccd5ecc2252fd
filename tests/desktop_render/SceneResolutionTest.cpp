// The scene's drawing size: capped and floored by pixel counts, and with a dynamic resolution,
// following the frame time without see-sawing.
#include "engine/desktop/SceneResolution.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wisp;

namespace {

constexpr int kWidth = 1082, kHeight = 2344;  // a phone screen on a 412-pixel-wide page at 2.625
constexpr double kFrame = 1.0 / 60;

int Pixels(SceneSize s) { return s.width * s.height; }

TEST(SceneResolutionTest, DirectDrawingKeepsTheViewAndACapKeepsTheShape) {
    SceneResolution resolution;
    EXPECT_EQ(resolution.Next(kWidth, kHeight, kFrame), (SceneSize{kWidth, kHeight}));
    resolution.Configure({.offscreen = true});
    EXPECT_EQ(resolution.Next(kWidth, kHeight, kFrame), (SceneSize{kWidth, kHeight}));

    struct Case {
        int maxPixels, minPixels;
        int expectPixels;
    };
    for (Case c : {Case{400000, 0, 400000}, Case{400000, 600000, 400000}, Case{9000000, 0, kWidth * kHeight}}) {
        resolution.Configure({.offscreen = true, .maxPixels = c.maxPixels, .minPixels = c.minPixels});
        SceneSize s = resolution.Next(kWidth, kHeight, kFrame);
        EXPECT_NEAR(Pixels(s), c.expectPixels, c.expectPixels * 0.01) << c.maxPixels << " " << c.minPixels;
        EXPECT_NEAR(double(s.width) / s.height, double(kWidth) / kHeight, 0.01);
    }
}

// Frames cost `perPixel` seconds for each scene pixel and come at the display's refresh: one
// that misses it waits for the next.
double FrameTime(SceneSize s, double perPixel) { return std::ceil(Pixels(s) * perPixel / kFrame - 1e-9) * kFrame; }

TEST(SceneResolutionTest, LateFramesStepDownToTheFloorAndNoFurther) {
    SceneResolution resolution;
    resolution.Configure({.offscreen = true, .maxPixels = 600000, .minPixels = 100000, .dynamic = true});
    SceneSize s = resolution.Next(kWidth, kHeight, 0);
    int atFloor = -1;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        SceneSize next = resolution.Next(kWidth, kHeight, 1.0 / 20);  // hopelessly slow
        EXPECT_LE(Pixels(next), Pixels(s));
        s = next;
        if (atFloor < 0 && Pixels(s) <= 101500) atFloor = frame;
    }
    EXPECT_NEAR(Pixels(s), 100000, 1500);
    // Far too slow frames take big steps: a sixth of the pixels in a few windows.
    EXPECT_GE(atFloor, 0);
    EXPECT_LE(atFloor, SceneResolution::kWindow * 3);
    // One slow window is enough for a step: half a second.
    SceneResolution fresh;
    fresh.Configure(resolution.settings());
    for (int frame = 0; frame < SceneResolution::kWindow; ++frame) fresh.Next(kWidth, kHeight, 1.0 / 40);
    EXPECT_LT(fresh.level(), 1.0f);
}

TEST(SceneResolutionTest, ALoadingHitchAmongSteadyFramesKeepsTheSize) {
    SceneResolution resolution;
    resolution.Configure({.offscreen = true, .maxPixels = 600000, .dynamic = true});
    for (int frame = 0; frame < 600; ++frame) resolution.Next(kWidth, kHeight, frame == 100 ? 0.3 : kFrame);
    EXPECT_EQ(resolution.level(), 1.0f);
}

TEST(SceneResolutionTest, ItSettlesUnderWhatKeepsUpAndTriesHigherEverMoreRarely) {
    SceneResolution resolution;
    resolution.Configure({.offscreen = true, .maxPixels = 900000, .minPixels = 50000, .dynamic = true});
    // 60 frames per second up to 300 000 pixels.
    const double perPixel = kFrame / 300000;
    SceneSize s = resolution.Next(kWidth, kHeight, 0);
    int late = 0, firstHalfRaises = 0, secondHalfRaises = 0;
    const int frames = 60 * 120;
    for (int frame = 0; frame < frames; ++frame) {
        double t = FrameTime(s, perPixel);
        late += frame >= frames / 2 && t > kFrame * 1.01;
        SceneSize next = resolution.Next(kWidth, kHeight, t);
        if (Pixels(next) > Pixels(s)) (frame < frames / 2 ? firstHalfRaises : secondHalfRaises)++;
        s = next;
    }
    EXPECT_LE(Pixels(s), 300000);
    EXPECT_GT(Pixels(s), 300000 * 0.8 * 0.8);  // within two steps of what keeps up
    EXPECT_LT(late, frames / 2 / 50);  // settled: fewer than 2 % of the frames late
    EXPECT_LE(secondHalfRaises, firstHalfRaises);
    EXPECT_LE(secondHalfRaises, 2);

    // The scene gets lighter: the size climbs back to the cap.
    for (int frame = 0; frame < 60 * 120; ++frame) s = resolution.Next(kWidth, kHeight, kFrame);
    EXPECT_EQ(resolution.level(), 1.0f);
}

}  // namespace
