// Canvas scaling and rectangle layout: anchors, pivot, offsets, scale, nesting.
#include "UIFixture.h"

#include "engine/core/Transform.h"

#include <cmath>

using namespace wisp;

namespace {

// The width and height ratios are blended as logarithms, which equals w^(1 - match) * h^match; for
// 0.69 that is about 0.8689. A match of 3 is clamped to 1 and gives h. Expand takes the smaller
// ratio, here w, and Shrink the larger, h.
TEST(CanvasScaler, MatchesWidthOrHeightOnALogScale) {
    CanvasScaler scaler;
    scaler.uiScaleMode = UIScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1248, 2688};
    const Vec2 phone{1080, 2340};
    struct Case {
        ScreenMatchMode mode;
        float match;
        float expected;
    };
    const float w = 1080.0f / 1248, h = 2340.0f / 2688;
    for (Case c : {Case{ScreenMatchMode::MatchWidthOrHeight, 0, w}, Case{ScreenMatchMode::MatchWidthOrHeight, 1, h},
                   Case{ScreenMatchMode::MatchWidthOrHeight, 0.69f, std::pow(w, 0.31f) * std::pow(h, 0.69f)},
                   Case{ScreenMatchMode::MatchWidthOrHeight, 3, h}, Case{ScreenMatchMode::Expand, 0, w},
                   Case{ScreenMatchMode::Shrink, 0, h}}) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(phone), c.expected, 1e-5) << int(c.mode) << " " << c.match;
    }
    // Pins the two ratios to literal values, because the expectations above are themselves built
    // from w and h.
    EXPECT_NEAR(w, 0.865385f, 1e-5);
    EXPECT_NEAR(h, 0.870536f, 1e-5);
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({1248, 2688}), 1);
    // In this mode neither the screen size nor the reference resolution counts; scaleFactor is
    // returned as it is.
    scaler.uiScaleMode = UIScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2;
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(phone), 2);
}

using LayoutTest = UIFixture;

// The scaler matches the width here, so the factor is 1080 / 1248, about 0.865, and the canvas is
// 1248 units wide. Multiplied back by the factor, its rectangle must cover the whole 1080 x 2340
// screen.
TEST_F(LayoutTest, ScaledCanvasCoversTheScreen) {
    auto* scaler = canvasEntity->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = UIScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1248, 2688};
    float f = 1080.0f / 1248;
    EXPECT_NEAR(canvas->scaleFactor(), f, 1e-6);
    EXPECT_NEAR(canvas->LocalRect().max.x, 1248, 1e-3);
    Rect screen = canvasEntity->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(screen.max.x, 1080, 1e-3);
    EXPECT_NEAR(screen.max.y, 2340, 1e-3);

    // Laid out for the reference resolution: a 200-unit box at the top-right corner, 10 units in.
    Entity* e = Entity::Create("corner", canvasEntity);
    auto* rt = e->AddComponent<RectTransform>();
    // With anchors and pivot all at (1, 1), anchoredPosition is the distance between the box's
    // top-right corner and the canvas's. Ten units in is about 8.65 pixels, and the 200 units of
    // width become about 173 pixels.
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->anchoredPosition = {-10, -10};
    rt->sizeDelta = {200, 200};
    Rect r = rt->ScreenRect();
    EXPECT_NEAR(r.max.x, 1080 - 10 * f, 1e-3);
    EXPECT_NEAR(r.max.y, 2340 - 10 * f, 1e-3);
    EXPECT_NEAR(r.width(), 200 * f, 1e-3);
}

// Between stretched anchors sizeDelta is added to the parent's size: 1080 - 40 = 1040 wide,
// centred from 20 to 1060. The offsets measure the corners from their anchors instead, so a
// maximum of -10 puts the right edge at 1070. The values are exact, which is why whole rectangles
// are compared with ==.
TEST_F(LayoutTest, AnchorsPivotAndOffsets) {
    Entity* panel = Entity::Create("panel", canvasEntity);
    auto* p = panel->AddComponent<RectTransform>();
    p->anchorMin = {0, 0};
    p->anchorMax = {1, 1};
    p->sizeDelta = {-40, -40}; // 20 px margin all round
    EXPECT_EQ(p->ScreenRect(), (Rect{{20, 20}, {1060, 2320}}));
    p->SetOffsetMin({100, 50});
    p->SetOffsetMax({-10, -30});
    EXPECT_EQ(p->ScreenRect(), (Rect{{100, 50}, {1070, 2310}}));
    // Read back after SetOffsetMax, so it also shows that moving the upper corner leaves the lower
    // one in place.
    EXPECT_EQ(p->offsetMin(), Vec2(100, 50));

    Entity* child = Entity::Create("child", panel);
    auto* c = child->AddComponent<RectTransform>();
    // The panel runs from 100 to 1070, so its centre is x = 585. A 300-wide child spans 585 - 150
    // = 435 to 735, and its bottom is at 50 + 10 = 60.
    c->anchorMin = c->anchorMax = {0.5f, 0}; // bottom centre of the panel
    c->pivot = {0.5f, 0};
    c->anchoredPosition = {0, 10};
    c->sizeDelta = {300, 100};
    EXPECT_EQ(c->ScreenRect(), (Rect{{435, 60}, {735, 160}}));
    // The transform's local position moves the element, its scale grows it about the pivot.
    child->transform().SetLocalPosition({5, 0, 0});
    // The pivot moves to x = 590. Width 300 * 2 = 600 spreads evenly to both sides, 290 to 890,
    // while height 100 * 0.5 = 50 grows upwards from the bottom pivot, 60 to 110.
    child->transform().SetLocalScale({2, 0.5f, 1});
    EXPECT_EQ(c->ScreenRect(), (Rect{{290, 60}, {890, 110}}));
}

TEST_F(LayoutTest, ParentScaleCarriesToChildren) {
    Entity* parent = Entity::Create("parent", canvasEntity);
    auto* p = Place(parent, {100, 100}, {200, 200});
    p->pivot = {0.5f, 0.5f};
    p->anchoredPosition = {200, 200}; // centred on (200, 200)
    parent->transform().SetLocalScale({0, 0, 0}); // a button hidden by scale, before it grows
    Entity* child = Entity::Create("child", parent);
    auto* c = Place(child, {0, 0}, {50, 50});
    // Under a zero scale the child collapses onto the parent's pivot, not onto its own corner.
    EXPECT_EQ(c->ScreenRect(), (Rect{{200, 200}, {200, 200}}));
    parent->transform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(p->ScreenRect(), (Rect{{0, 0}, {400, 400}}));
    // Scaled by 2 about (200, 200), the parent's corner lands on (0, 0). The child sits in that
    // corner, and its 50 units become 100 pixels.
    EXPECT_EQ(c->ScreenRect(), (Rect{{0, 0}, {100, 100}}));
}

} // namespace
