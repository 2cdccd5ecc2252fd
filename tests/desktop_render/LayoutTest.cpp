// Pure pieces of the desktop player: fitting the phone screen, text placement, radial fills,
// rumble of the haptic presets, frame timing.
#include "engine/content/Resources.h"
#include "engine/desktop/Font.h"
#include "engine/desktop/FrameStats.h"
#include "engine/desktop/GamepadHaptics.h"
#include "engine/desktop/ImageFill.h"
#include "engine/desktop/MeshSimplifier.h"
#include "engine/desktop/PhoneScreen.h"
#include "engine/desktop/TextLayout.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace wisp;
using Json = nlohmann::json;

namespace {

// Calls the desktop player's calculations directly, without opening a window, and compares them
// with numbers worked out by hand or with bounds. The phone screen is 1080 by 2340 with y running
// up, so the expected positions count from the bottom. One case also reads the JSON files under
// the resource root and ties their smallest font size to the minimum window size. The text cases
// load the default font anew each time through their fixture.
TEST(FrameStatsTest, TimeSpentMinimisedIsLeftOutOfTheFramesPerSecond) {
    FrameStats stats;
    double t = 100;
    // The clock t is shared by all runs and moves on after each frame, so a later run continues
    // where the last one ended.
    auto run = [&](int frames, double period) {
        for (int i = 0; i < frames; ++i, t += period) stats.Add(t, 0.004);
    };
    run(300, 1.0 / 60);
    stats.Pause();  // minimised for ten minutes
    t += 600;
    run(300, 1.0 / 60);

    EXPECT_EQ(stats.frames(), 600u);
    // Without the pause the ten-minute gap would count as one interval and lift the average from
    // 16.7 ms to about 1.02 s.
    EXPECT_NEAR(stats.averageIntervalMs(), 1000.0 / 60, 1e-6);
    EXPECT_NEAR(stats.recentFps(), 60, 1e-6);
    EXPECT_NE(stats.Summary().find("600 frames"), std::string::npos) << stats.Summary();
    EXPECT_NE(stats.Summary().find("60.0 frames per second"), std::string::npos) << stats.Summary();
    EXPECT_NEAR(stats.averageWorkMs(), 4, 1e-9);

    // The recent rate skips the gap too: the last 120 frames are 110 at 60 per second, then
    // after a pause 10 at 30 per second, whose first has no interval.
    stats.Pause();
    t += 30;
    run(10, 1.0 / 30);
    // That is 119 intervals over 1.833 s plus 0.3 s, about 55.8 frames per second.
    EXPECT_NEAR(stats.recentFps(), (110 + 9) / (110 / 60.0 + 9 / 30.0), 1e-6);
}

TEST(PhoneScreenTest, FitsCentredAndMapsTheMouse) {
    PixelRect exact = PhoneScreen::Fit(540, 1170);
    EXPECT_EQ(exact.x, 0);
    EXPECT_EQ(exact.width, 540);
    EXPECT_EQ(exact.height, 1170);

    PixelRect wide = PhoneScreen::Fit(1920, 1080);  // fullscreen on a landscape monitor
    EXPECT_EQ(wide.height, 1080);
    // The height limits the fit: 1080 * 1080 / 2340 is 498.46, cut to 498. The bars on either side
    // are then 711 wide.
    EXPECT_EQ(wide.width, 498);
    EXPECT_EQ(wide.x, (1920 - 498) / 2);

    // The window's top-left corner of the phone is the phone's top-left; y runs up.
    Vec2 corner = PhoneScreen::FromDrawable({float(wide.x), 0}, wide, 1080);
    EXPECT_NEAR(corner.x, 0, 0.01f);
    EXPECT_NEAR(corner.y, 2340, 0.01f);
    Vec2 centre = PhoneScreen::FromDrawable({960, 540}, wide, 1080);
    // One drawable pixel spans 1080 / 498, about 2.17 phone pixels, so the tolerance allows for
    // being one pixel off.
    EXPECT_NEAR(centre.x, 540, 2.5f);
    EXPECT_NEAR(centre.y, 1170, 0.01f);
}

TEST(PhoneScreenTest, DefaultWindowIsHalfThePhoneUnlessTheDisplayIsSmaller) {
    int w = 0, h = 0;
    PhoneScreen::DefaultWindowSize(1920, 2400, w, h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 1170);
    PhoneScreen::DefaultWindowSize(1920, 1040, w, h);
    // 936 is nine tenths of the display height of 1040, which leaves room around the window.
    EXPECT_LE(h, 936);
    EXPECT_NEAR(float(w) / float(h), 1080.0f / 2340.0f, 0.01f);
    int minWidth = 0, minHeight = 0;
    PhoneScreen::MinimumWindowSize(minWidth, minHeight);
    // Here the minimum size wins over fitting the display.
    PhoneScreen::DefaultWindowSize(640, 480, w, h);  // a display too small for a readable phone
    EXPECT_EQ(w, minWidth);
    EXPECT_EQ(h, minHeight);
}

// The smallest Text of every template and scene, in phone pixels (the canvases scale the
// phone's own resolution).
float SmallestContentText(const Json& node, std::string& where, const std::string& file) {
    // 1e9 stands for "no text below this node"; where is then left as the caller passed it.
    float smallest = 1e9f;
    if (node.is_object()) {
        // Only components name their type in text; a field such as a portal's hero is a number.
        const auto type = node.find("type");
        const std::string typeName = type != node.end() && type->is_string() ? type->get<std::string>() : "";
        // Font sizes count as phone pixels only while the canvas scaler uses the phone's own
        // resolution, so this is checked during the same walk.
        if (typeName == "CanvasScaler" && node.contains("referenceResolution")) {
            EXPECT_EQ(node["referenceResolution"], Json::array({PhoneScreen::kWidth, PhoneScreen::kHeight})) << file;
        }
        if (typeName == "Text" && node.contains("fontSize")) {
            smallest = node["fontSize"].get<float>();
            where = file + ": " + node.value("text", "");
        }
    }
    // Covers objects and arrays alike; iterating an object visits its values.
    if (node.is_structured())
        for (const Json& child : node) {
            // Each child gets its own string, so a child with larger text cannot overwrite the
            // place of the smallest one found so far.
            std::string childWhere;
            float s = SmallestContentText(child, childWhere, file);
            if (s < smallest) {
                smallest = s;
                where = childWhere;
            }
        }
    return smallest;
}

TEST(PhoneScreenTest, TheSmallestWindowKeepsTheContentsSmallestTextLegible) {
    float smallest = 1e9f;
    std::string where;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Resources::Root())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With exceptions off, a file that does not parse gives a discarded value. That is neither
        // object nor array, so the walk finds no text in it.
        Json content = Json::parse(in, nullptr, false);
        std::string here;
        float s = SmallestContentText(content, here, entry.path().filename().string());
        if (s < smallest) {
            smallest = s;
            where = here;
        }
    }
    // Without this an empty or wrong content folder would satisfy the size checks below with 1e9.
    ASSERT_LT(smallest, 1e9f) << "no text in the content";
    EXPECT_GE(smallest, PhoneScreen::kSmallestText) << where << " is smaller than the window's minimum allows for";

    int w = 0, h = 0;
    PhoneScreen::MinimumWindowSize(w, h);
    PixelRect fit = PhoneScreen::Fit(w, h);
    // The font size is scaled as the phone is: by the fitted height over the full height, and
    // below by the width, since rounding can make the two differ.
    EXPECT_GE(smallest * float(fit.height) / PhoneScreen::kHeight, PhoneScreen::kLegibleText);
    EXPECT_GE(smallest * float(fit.width) / PhoneScreen::kWidth, PhoneScreen::kLegibleText);
    // And not larger than needed: one pixel less and it would not hold.
    PixelRect smaller = PhoneScreen::Fit(w - 1, h - 1);
    // Uses the constant, not the size measured above, so content with only larger text does not
    // upset this check.
    EXPECT_LT(PhoneScreen::kSmallestText * float(smaller.height) / PhoneScreen::kHeight, PhoneScreen::kLegibleText);
}

class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = Font::Load(Font::DefaultPath(), error);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the font
        // without checking it.
        ASSERT_TRUE(font) << error;
    }
    std::unique_ptr<Font> font;
};

TEST_F(TextLayoutTest, WrapsAtSpacesToTheWidthAndAligns) {
    Rect box{{0, 0}, {400, 1000}};
    TextLayout layout;
    // The padding is given at the bake size and scales with the text, here to size 60.
    const float pad = Font::kPadding * 60 / Font::kBakeSize;  // glyph quads carry the distance field's margin
    auto oneLine = layout.Place(*font, "Play", box, 60, TextAnchor::UpperLeft);
    ASSERT_EQ(oneLine.size(), 4u);
    EXPECT_GE(oneLine.front().quad.min.x, -pad);
    EXPECT_LE(oneLine.front().quad.max.y, 1000 + pad);
    // The box's top is at 1000 and the text is 60 high, so the first glyph has to reach into the
    // top line.
    EXPECT_GT(oneLine.front().quad.max.y, 940);

    auto wrapped = layout.Place(*font, "one two three four five six", box, 60, TextAnchor::UpperLeft);
    float lowest = 1e9f, rightmost = 0;
    for (const PlacedGlyph& g : wrapped) {
        lowest = std::min(lowest, g.quad.min.y);
        rightmost = std::max(rightmost, g.quad.max.x);
    }
    EXPECT_LE(rightmost, 400 + pad);
    EXPECT_LT(lowest, 1000 - 2 * 60);  // three lines or more

    auto centred = layout.Place(*font, "Hi", box, 60, TextAnchor::MiddleCenter);
    float left = centred.front().quad.min.x, right = centred.back().quad.max.x;
    // The tolerance is needed because glyph quads are not symmetric around the advance widths that
    // centring works with.
    EXPECT_NEAR((left + right) * 0.5f, 200, 8);
    float top = centred.front().quad.max.y, bottom = centred.front().quad.min.y;
    EXPECT_NEAR((top + bottom) * 0.5f, 500, 12);
}

TEST_F(TextLayoutTest, NewlinesBreakAndBrokenUtf8ShowsAReplacement) {
    TextLayout layout;
    auto lines = layout.Place(*font, "A\nA", {{0, 0}, {1000, 1000}}, 50, TextAnchor::UpperLeft);
    // The newline itself yields no glyph, so only the two letters are placed.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].quad.min.x, lines[1].quad.min.x, 0.01f);
    EXPECT_GT(lines[0].quad.min.y - lines[1].quad.min.y, 50);

    auto decode = [](std::string_view utf8) {
        std::vector<uint32_t> out{'x'};  // what it held goes
        TextLayout::Decode(utf8, out);
        return out;
    };
    // C3 A9 is the two-byte UTF-8 form of U+00E9. The next case ends after the lead byte and must
    // give a single U+FFFD.
    EXPECT_EQ(decode("h\xC3\xA9"), (std::vector<uint32_t>{'h', 0xE9}));
    EXPECT_EQ(decode("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD}));
    // The literal is split because b is a hex digit: written together, the escape would swallow
    // it.
    EXPECT_EQ(decode("\xFF"
                     "b"),
              (std::vector<uint32_t>{0xFFFD, 'b'}));
    // Each glyph is rendered once, however often it is drawn.
    size_t glyphs = font->glyphCount();
    // These are the letters and size placed at the start of the test, so the font must not gain a
    // glyph.
    layout.Place(*font, "A\nA", {{0, 0}, {1000, 1000}}, 50, TextAnchor::UpperLeft);
    EXPECT_EQ(font->glyphCount(), glyphs);
}

// Adds up the triangles spanned from the first point, each half the size of a cross product. The
// absolute value makes the winding irrelevant, and fewer than three points give 0.
float Area(const std::vector<Vec2>& fan) {
    float a = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        Vec2 u = fan[i] - fan[0], v = fan[i + 1] - fan[0];
        a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

TEST(ImageFillTest, RadialFillsCoverTheirShareOfASquare) {
    Rect square{{0, 0}, {100, 100}};
    std::vector<Vec2> fan;  // reused: each case replaces the last one's polygon
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    for (Case c : {Case{FillMethod::Radial360, 0, true, 0.125f}, Case{FillMethod::Radial360, 2, false, 0.25f},
                   Case{FillMethod::Radial360, 1, true, 0.5f}, Case{FillMethod::Radial360, 3, true, 0.875f},
                   Case{FillMethod::Radial360, 0, true, 1.0f}, Case{FillMethod::Radial180, 0, true, 0.5f},
                   Case{FillMethod::Radial180, 3, false, 1.0f}, Case{FillMethod::Radial90, 0, true, 0.5f},
                   Case{FillMethod::Radial90, 2, false, 1.0f}}) {
        ImageFill::RadialFan(square, c.method, c.origin, c.amount, c.clockwise, fan);
        // The square measures 10000, so an amount of 0.125 must cover 1250, give or take 1.
        EXPECT_NEAR(Area(fan), c.amount * 10000, 1)
            << int(c.method) << " origin " << c.origin << " amount " << c.amount;
        // The area alone would not show a point outside the square.
        for (Vec2 p : fan) EXPECT_TRUE(Rect({Vec2(-0.01f), Vec2(100.01f)}).Contains(p));
    }
    // The fan still holds the last case's polygon, so this also shows that an amount of 0 clears
    // it.
    ImageFill::RadialFan(square, FillMethod::Radial360, 0, 0, true, fan);
    EXPECT_TRUE(fan.empty());
}

TEST(ImageFillTest, ClockwiseFromTheTopFillsTheRightHalfFirst) {
    std::vector<Vec2> fan;
    ImageFill::RadialFan({{0, 0}, {100, 100}}, FillMethod::Radial360, 2, 0.5f, true, fan);
    // Half a turn clockwise from the top sweeps x from 50 to 100; a reversed direction would
    // produce points near 0.
    for (Vec2 p : fan) EXPECT_GE(p.x, 49.99f);
}

TEST(MeshSimplifierTest, RoundShapesGetACoarseCopyOfTheSameSizeBoxesKeepTheirs) {
    for (PrimitiveType shape : {PrimitiveType::Sphere, PrimitiveType::Capsule}) {
        auto fine = Mesh::CreatePrimitive(shape);
        auto coarse = MeshSimplifier::Coarse(*fine);
        ASSERT_TRUE(coarse) << Mesh::PrimitiveName(shape);
        EXPECT_EQ(coarse->Validate(), "");
        // The list has three entries per triangle, so the factor of 6 / 10 means fewer than 60
        // percent of the triangles, and the next bound more than 24 of them.
        EXPECT_LT(coarse->triangles.size(), fine->triangles.size() * 6 / 10);
        EXPECT_GT(coarse->triangles.size(), 3 * 24u);  // still a shape, not a speck
        // Makes sure the comparison uses bounds taken from the coarse mesh's own vertices.
        coarse->RecalculateBounds();
        for (int axis = 0; axis < 3; ++axis) {  // no bigger, and not much smaller
            EXPECT_LE(coarse->boundsMax()[axis], fine->boundsMax()[axis] + 1e-4f);
            EXPECT_GT(coarse->boundsMax()[axis], fine->boundsMax()[axis] * 0.8f);
        }
    }
    // A box has no coarse copy: the result is null, and callers have to expect that.
    EXPECT_FALSE(MeshSimplifier::Coarse(*Mesh::CreatePrimitive(PrimitiveType::Box)));
}

TEST(GamepadHapticsTest, PresetsRumbleBrieflyAndWithoutAControllerAreRecorded) {
    for (HapticPreset p : {HapticPreset::Selection, HapticPreset::Success, HapticPreset::Warning, HapticPreset::Failure,
                           HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::HeavyImpact,
                           HapticPreset::RigidImpact, HapticPreset::SoftImpact}) {
        GamepadHaptics::Rumble r = GamepadHaptics::PresetRumble(p);
        EXPECT_GT(r.milliseconds, 0u) << int(p);
        EXPECT_LE(r.milliseconds, 300u);
        EXPECT_GT(r.low + r.high, 0) << int(p);
    }
    EXPECT_GT(GamepadHaptics::PresetRumble(HapticPreset::HeavyImpact).low,
              GamepadHaptics::PresetRumble(HapticPreset::LightImpact).low);
    GamepadHaptics::Rumble sharp = GamepadHaptics::ConstantRumble(1, 1, 0.5f);
    // The last argument is in seconds: 0.5 becomes 500 ms.
    EXPECT_EQ(sharp.milliseconds, 500u);
    EXPECT_GT(sharp.high, sharp.low);
    EXPECT_EQ(GamepadHaptics::ConstantRumble(2, 0, -1).milliseconds, 0u);  // clamped, never negative

    GamepadHaptics haptics;
    // The expectations below describe a machine without a rumbling controller, so the rest is
    // skipped when one is present.
    if (haptics.hasRumble()) GTEST_SKIP() << "a controller with rumble is connected";
    haptics.Play(HapticPreset::Success);
    haptics.PlayConstant(0.5f, 0.2f, 1.0f);
    ASSERT_EQ(haptics.played().size(), 2u);
    EXPECT_EQ(haptics.played()[0].preset, HapticPreset::Success);
    // A constant rumble is recorded without a preset and carries its duration instead.
    EXPECT_FALSE(haptics.played()[1].preset);
    EXPECT_FLOAT_EQ(haptics.played()[1].duration, 1.0f);
}

}  // namespace
