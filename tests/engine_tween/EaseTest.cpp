/*
 * Checks two easing implementations against tables of expected values: EaseValue, which picks a
 * curve by enum and takes an optional tuning parameter, and the plain static functions of
 * UtilsEase. Both tables sample progress at a quarter, a half and three quarters, and the loops
 * add the two endpoints. The twelve power curves have the same expected numbers in both tables, so
 * a change to one implementation that shifts a curve shows up as a difference from the other.
 */
#include "engine/tween/Ease.h"
#include "kit/core/UtilsEase.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wisp;
using ks::UtilsEase;

namespace {

TEST(Ease, ValuesAtQuarterHalfAndThreeQuarters) {
    struct Row {
        Ease ease;
        float quarter, half, threeQuarters;
    };
    // Rows can be cross-checked by symmetry: an Out curve is its In curve turned round, so OutQuad
    // at 0.25 is 1 - InQuad(0.75) = 1 - 0.5625 = 0.4375. InOutQuad at 0.25 is half of InQuad(0.5),
    // 0.125. InOutBack and InOutElastic don't follow that halving rule.
    const Row rows[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
        {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
        {Ease::InOutSine, 0.1464466f, 0.5f, 0.8535534f},
        {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
        {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
        {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
        {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
        {Ease::InQuart, 0.00390625f, 0.0625f, 0.31640625f},
        {Ease::OutQuart, 0.68359375f, 0.9375f, 0.99609375f},
        {Ease::InOutQuart, 0.03125f, 0.5f, 0.96875f},
        {Ease::InQuint, 0.0009765625f, 0.03125f, 0.2373046875f},
        {Ease::OutQuint, 0.7626953125f, 0.96875f, 0.9990234375f},
        {Ease::InOutQuint, 0.015625f, 0.5f, 0.984375f},
        {Ease::InExpo, 0.0055243f, 0.03125f, 0.1767767f},
        {Ease::OutExpo, 0.8232233f, 0.96875f, 0.9944757f},
        {Ease::InOutExpo, 0.015625f, 0.5f, 0.984375f},
        {Ease::InCirc, 0.0317542f, 0.1339746f, 0.3385622f},
        {Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9682458f},
        {Ease::InOutCirc, 0.0669873f, 0.5f, 0.9330127f},
        {Ease::InBack, -0.0641366f, -0.0876975f, 0.1825903f},
        {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
        {Ease::InOutBack, -0.0996818f, 0.5f, 1.0996818f},
        {Ease::InElastic, -0.0055243f, -0.015625f, 0.0883883f},
        {Ease::OutElastic, 0.9116117f, 1.015625f, 1.0055243f},
        {Ease::InOutElastic, 0.0119694f, 0.5f, 0.9880306f},
        {Ease::InBounce, 0.0273438f, 0.234375f, 0.5273438f},
        {Ease::OutBounce, 0.4726563f, 0.765625f, 0.9726563f},
        {Ease::InOutBounce, 0.1171875f, 0.5f, 0.8828125f},
        {Ease::Flash, 0.75f, 0.5f, 0.25f}, // three sweeps: up, down, up
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.ease));
        EXPECT_NEAR(EaseValue(r.ease, 0.25f), r.quarter, 1e-5f);
        EXPECT_NEAR(EaseValue(r.ease, 0.5f), r.half, 1e-5f);
        EXPECT_NEAR(EaseValue(r.ease, 0.75f), r.threeQuarters, 1e-5f);
        // Endpoints are compared exactly, so a tween finishes on its target. The exponential needs
        // care here: 2^(10(t - 1)) gives the 0.03125 of InExpo at 0.5 but leaves 1/1024 at 0.
        EXPECT_EQ(EaseValue(r.ease, 0), 0);
        EXPECT_EQ(EaseValue(r.ease, 1), 1);
        EXPECT_EQ(EaseValue(r.ease, -1), 0); // progress is clamped
        EXPECT_EQ(EaseValue(r.ease, 2), 1);
    }
}

TEST(Ease, ParametersTuneBackAndFlash) {
    // The parameter is the overshoot s in (s + 1)t^3 - s t^2; with s = 3 at one half that is 0.5 -
    // 0.75 = -0.25.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 3), 4 * 0.125f - 3 * 0.25f, 1e-6f);
    EXPECT_EQ(EaseValue(Ease::Flash, 1, 2), 0); // an even count ends back at the start
    // For Flash the parameter counts sweeps: a quarter of two sweeps is half of the first, rising
    // one. With one sweep the curve is linear.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.25f, 2), 0.5f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.4f, 1), 0.4f, 1e-6f);
}

TEST(UtilsEase, TwelveCurves) {
    using Fn = float (*)(float);
    struct Row {
        const char* name;
        // A plain function pointer, so each curve must keep the exact signature float(float); an
        // added defaulted parameter would stop the table compiling.
        Fn fn;
        float quarter, half, threeQuarters;
    };
    const Row rows[] = {
        {"InQuad", UtilsEase::InQuad, 0.0625f, 0.25f, 0.5625f},
        {"OutQuad", UtilsEase::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {"InOutQuad", UtilsEase::InOutQuad, 0.125f, 0.5f, 0.875f},
        {"InCubic", UtilsEase::InCubic, 0.015625f, 0.125f, 0.421875f},
        {"OutCubic", UtilsEase::OutCubic, 0.578125f, 0.875f, 0.984375f},
        {"InOutCubic", UtilsEase::InOutCubic, 0.0625f, 0.5f, 0.9375f},
        {"InQuart", UtilsEase::InQuart, 0.00390625f, 0.0625f, 0.31640625f},
        {"OutQuart", UtilsEase::OutQuart, 0.68359375f, 0.9375f, 0.99609375f},
        {"InOutQuart", UtilsEase::InOutQuart, 0.03125f, 0.5f, 0.96875f},
        {"InQuint", UtilsEase::InQuint, 0.0009765625f, 0.03125f, 0.2373046875f},
        {"OutQuint", UtilsEase::OutQuint, 0.7626953125f, 0.96875f, 0.9990234375f},
        {"InOutQuint", UtilsEase::InOutQuint, 0.015625f, 0.5f, 0.984375f},
    };
    for (const Row& r : rows) {
        // Names the curve in a failure message, since all rows share the same assertion lines.
        SCOPED_TRACE(r.name);
        EXPECT_FLOAT_EQ(r.fn(0), 0);
        EXPECT_FLOAT_EQ(r.fn(0.25f), r.quarter);
        EXPECT_FLOAT_EQ(r.fn(0.5f), r.half);
        EXPECT_FLOAT_EQ(r.fn(0.75f), r.threeQuarters);
        EXPECT_FLOAT_EQ(r.fn(1), 1);
    }
    // Exact where the two halves of the curve meet, stricter than the few rounding steps
    // EXPECT_FLOAT_EQ allows.
    EXPECT_EQ(UtilsEase::InOutQuad(0.5f), 0.5f);
    EXPECT_EQ(UtilsEase::OutCubic(1), 1.0f);
}

} // namespace
