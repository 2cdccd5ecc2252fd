// Which widget a press reaches: draw order, interactability, blocking graphics, gestures.
#include "UIFixture.h"

#include "engine/core/Transform.h"
#include "engine/input/GestureHub.h"
#include "engine/input/PanGestureRecognizer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace wisp;

namespace {

// Two overlapping buttons on one canvas, where a unit is a pixel. below covers (0, 0) to (200,
// 200) and above covers (100, 100) to (300, 300), drawn on top because it is added later. So (150,
// 150) lies in both, (50, 50) only in below, (250, 250) only in above and (500, 500) in neither.
class HitTest : public UIFixture {
protected:
    void SetUp() override {
        // Has to run first: Add parents new widgets to canvasEntity, which is null until the base
        // has created it.
        UIFixture::SetUp();
        below = Add<Button>("below", {0, 0}, {200, 200});
        above = Add<Button>("above", {100, 100}, {200, 200});
        below->onClick.Add([this] { ++belowClicks; });
        above->onClick.Add([this] { ++aboveClicks; });
    }
    Button* below = nullptr;
    Button* above = nullptr;
    int belowClicks = 0;
    int aboveClicks = 0;
};

TEST_F(HitTest, ClickLandsOnTheTopmostButton) {
    Click(150, 150);
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    Click(50, 50);
    EXPECT_EQ(belowClicks, 1);
    Click(500, 500);
    EXPECT_EQ(aboveClicks + belowClicks, 2);
}

TEST_F(HitTest, NonInteractableOrHiddenButtonLetsTheClickThrough) {
    above->entity().AddComponent<Image>();  // its own graphic does not catch the press either
    above->SetInteractable(false);
    Click(150, 150);
    EXPECT_EQ(aboveClicks, 0);
    EXPECT_EQ(belowClicks, 1);
    Click(250, 250);  // only the disabled button there: nothing at all
    EXPECT_EQ(aboveClicks, 0);
    EXPECT_EQ(belowClicks, 1);

    above->SetInteractable(true);
    above->entity().SetActive(false);
    Click(150, 150);
    EXPECT_EQ(aboveClicks, 0);
    EXPECT_EQ(belowClicks, 2);
    above->entity().SetActive(true);
    // Here the entity and its Image stay active and only the Button component is off; the press
    // must still go through to the button underneath.
    above->SetEnabled(false);
    Click(150, 150);
    EXPECT_EQ(belowClicks, 3);
}

// With the pivot in the middle, scale 0 shrinks the button to the single point (200, 200).
// Clicking exactly there must miss it and reach below, whose rectangle includes its corner at
// (200, 200).
TEST_F(HitTest, ButtonScaledToZeroCannotBeHit) {
    auto* rt = above->GetComponent<RectTransform>();
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {200, 200};  // same place, pivot at its centre
    above->transform().SetLocalScale(Vec3(0));
    Click(200, 200);
    EXPECT_EQ(aboveClicks, 0);
    EXPECT_EQ(belowClicks, 1);
    above->transform().SetLocalScale(Vec3(1));
    Click(200, 200);
    EXPECT_EQ(aboveClicks, 1);
}

// A graphic without a widget swallows the press when it lies on top: neither button hears the
// first click. Clearing raycastTarget takes the panel out of the search without hiding it.
TEST_F(HitTest, PlainGraphicOnTopBlocksUnlessItIsNoRaycastTarget) {
    auto* panel = Add<Image>("panel", {0, 0}, {1080, 2340});
    Click(150, 150);
    EXPECT_EQ(aboveClicks + belowClicks, 0);
    panel->raycastTarget = false;
    Click(150, 150);
    EXPECT_EQ(aboveClicks, 1);
}

TEST_F(HitTest, HitOnAChildGraphicCountsForTheButton) {
    // The label starts at the button's corner (100, 100) and reaches x = 500, so the click at 450
    // is outside the button's own rectangle, which ends at 300, but on its child.
    auto* label = Add<Text>("label", {0, 0}, {400, 50}, &above->entity());  // sticks out of the button
    (void)label;
    Click(450, 120);
    EXPECT_EQ(aboveClicks, 1);
}

// The press fixes which button is meant, and the place of the release decides whether it counts. A
// release elsewhere gives no click but still clears the pressed state.
TEST_F(HitTest, ClickNeedsTheReleaseOverThePressedButton) {
    InputSystem::InjectPointerDown(150, 150);
    engine.Step();
    EXPECT_TRUE(above->isPressed());
    InputSystem::InjectPointerMove(700, 700);
    engine.Step();
    InputSystem::InjectPointerUp(700, 700);
    engine.Step();
    EXPECT_EQ(aboveClicks, 0);
    EXPECT_FALSE(above->isPressed());

    // The whole gesture arrives within one frame. Leaving the button and coming back does not
    // cancel the click, as the release is over it again.
    InputSystem::InjectPointerDown(150, 150);
    InputSystem::InjectPointerMove(700, 700);
    InputSystem::InjectPointerMove(160, 160);
    InputSystem::InjectPointerUp(160, 160);
    engine.Step();
    EXPECT_EQ(aboveClicks, 1);
}

TEST_F(HitTest, DragStartingOnAButtonDoesNotReachTheGesture) {
    auto pan = std::make_shared<PanGestureRecognizer>();
    float moved = 0;
    int updates = 0;
    pan->stateUpdated.Add([&](GestureRecognizer&) {
        ++updates;
        moved += pan->deltaX();
    });
    GestureHub::Get().Add(pan, nullptr);
    // Steps after each event so that press, move and release fall in separate frames. The pointer
    // travels 50 pixels to the right, which is the total expected in moved.
    auto drag = [&](float x, float y) {
        InputSystem::InjectPointerDown(x, y);
        engine.Step();
        InputSystem::InjectPointerMove(x + 50, y);
        engine.Step();
        InputSystem::InjectPointerUp(x + 50, y);
        engine.Step();
    };
    drag(150, 150);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(aboveClicks, 1);  // released still over the button
    drag(600, 600);
    EXPECT_FLOAT_EQ(moved, 50);
    // A non-interactable button takes nothing, so the gesture gets the drag.
    moved = 0;
    // Both buttons lie under (150, 150), so both have to be switched off; otherwise below would
    // take the press in place of above.
    above->SetInteractable(false);
    below->SetInteractable(false);
    drag(150, 150);
    EXPECT_FLOAT_EQ(moved, 50);
}

// Both canvases start with equal sorting orders, so the one created later wins. With -1 the
// overlay goes underneath, yet it still receives points such as (900, 900) where the first canvas
// has no widget.
TEST_F(HitTest, CanvasesStackBySortingOrderThenSceneOrder) {
    Entity* overlay = Entity::Create("Overlay");
    auto* overlayCanvas = overlay->AddComponent<Canvas>();
    auto* cover = Add<Button>("cover", {0, 0}, {1080, 2340}, overlay);
    int coverClicks = 0;
    cover->onClick.Add([&] { ++coverClicks; });
    Click(150, 150);
    EXPECT_EQ(coverClicks, 1);  // later in scene order: on top
    overlayCanvas->sortingOrder = -1;
    Click(150, 150);
    EXPECT_EQ(coverClicks, 1);
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(UISystem::Get().WidgetAt({900, 900}), cover);
}

TEST_F(HitTest, ButtonDestroyedByAnotherClickHandlerIsSafe) {
    // The handler runs for both clicks. The Ref tests false once its entity is destroyed, so the
    // second run does not destroy it again.
    Ref<Entity> target = &above->entity();
    below->onClick.Add([&] {
        if (target) DestroyImmediate(target.Get());
    });
    InputSystem::InjectClick(50, 50);
    InputSystem::InjectClick(150, 150);  // same frame: the layout still listed the destroyed button
    engine.Step();
    EXPECT_EQ(belowClicks, 2);
}

}  // namespace
