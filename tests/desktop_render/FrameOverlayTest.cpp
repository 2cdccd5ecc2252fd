// The F3 overlay keeps clear of the game's controls: in the bars beside the phone screen when
// there is room, otherwise in a corner no press would take to a widget.
#include "WindowFixture.h"

#include "engine/desktop/DeveloperOverlay.h"
#include "engine/desktop/FrameOverlayPlacement.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/run/Game.h"

#include <SDL.h>

using namespace wisp;

namespace {

constexpr Vec2 kReadout{140, 30};

// Phone-screen boxes (y up) that hold a widget.
auto Widgets(std::vector<Rect> boxes) {
    return [boxes](Vec2 p) {
        for (const Rect& r : boxes)
            if (r.Contains(p)) return true;
        return false;
    };
}

TEST(FrameOverlayPlacementTest, BarsFirstThenAFreeCornerBelowTheStatusArea) {
    auto none = Widgets({});
    // Fullscreen on a landscape monitor: the whole panel in the left bar.
    PixelRect wide = PhoneScreen::Fit(1920, 1080);
    OverlaySpot spot = FrameOverlayPlacement::Choose(1080, wide, kReadout, none);
    EXPECT_TRUE(spot.panel);
    EXPECT_EQ(spot.position, Vec2(8, 8));
    EXPECT_EQ(spot.width, 420);
    // Bars too narrow for the panel still hold the readout.
    spot = FrameOverlayPlacement::Choose(1170, PhoneScreen::Fit(1000, 1170), kReadout, none);
    EXPECT_FALSE(spot.panel);
    EXPECT_EQ(spot.position, Vec2(8, 8));
    // A window taller than the phone: the readout in the top bar.
    PixelRect tall = PhoneScreen::Fit(540, 1400);
    spot = FrameOverlayPlacement::Choose(1400, tall, kReadout, none);
    EXPECT_FALSE(spot.panel);
    EXPECT_EQ(spot.position, Vec2(8, 8));
    EXPECT_LE(spot.position.y + kReadout.y, float(1400 - tall.y - tall.height));

    // The phone's own proportions: top-left below the status area (100 phone pixels, 50 here).
    PixelRect exact = PhoneScreen::Fit(540, 1170);
    spot = FrameOverlayPlacement::Choose(1170, exact, kReadout, none);
    EXPECT_FALSE(spot.panel);
    EXPECT_EQ(spot.position, Vec2(8, 58));

    struct Case {
        const char* what;
        std::vector<Rect> widgets;
        Vec2 expected;
    };
    const Rect topLeftButton{{40, 2000}, {240, 2200}};      // a back button under the status area
    const Rect topRightButton{{840, 2000}, {1040, 2200}};  // a settings button
    const Rect leftEdge{{0, 1100}, {100, 1200}};
    const Rect screen{{0, 0}, {1080, 2340}};  // a full-screen dark background that closes a window
    for (const Case& c : {Case{"a button top-left", {topLeftButton}, {392, 58}},
                          Case{"buttons in both top corners", {topLeftButton, topRightButton}, {8, 570}},
                          Case{"and one on the left edge", {topLeftButton, topRightButton, leftEdge}, {392, 570}},
                          Case{"a widget everywhere", {screen}, {8, 58}}}) {
        spot = FrameOverlayPlacement::Choose(1170, exact, kReadout, Widgets(c.widgets));
        EXPECT_EQ(spot.position, c.expected) << c.what;
    }
}

// A small control (30 phone pixels) inside the readout's box is found, not stepped over.
TEST(FrameOverlayPlacementTest, SmallControlsInsideTheReadoutCount) {
    PixelRect exact = PhoneScreen::Fit(540, 1170);
    // The readout at the top-left covers phone x 16..296, y 2224..2164 (y up).
    const Rect tiny{{150, 2180}, {180, 2210}};
    OverlaySpot spot = FrameOverlayPlacement::Choose(1170, exact, kReadout, Widgets({tiny}));
    EXPECT_EQ(spot.position, Vec2(392, 58));
}

class FrameOverlayTest : public WindowFixture {
protected:
    // F3 pressed and a few frames drawn (ImGui sizes a new window on its first frames).
    const OverlaySpot& ShowStats() {
        render->SetFrameStats(&stats);
        SDL_Event f3{};
        f3.type = SDL_KEYDOWN;
        f3.key.keysym.sym = SDLK_F3;
        render->developerOverlay()->OnEvent(f3);
        for (int i = 0; i < 3; ++i) engine->Step();
        return render->developerOverlay()->statsSpot();
    }
    FrameStats stats;
};

TEST_F(FrameOverlayTest, TheReadoutLeavesAButtonUnderTheStatusAreaInView) {
    ASSERT_TRUE(render->developerOverlay());
    Entity* eye = Entity::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>()->clearColor = {0.1f, 0.2f, 0.3f, 1};
    Entity* canvas = Entity::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    Entity* back = Entity::Create("Back", canvas);
    auto* rt = back->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {0, 2040};  // phone pixels 100 to 300 from the top, the left half
    rt->sizeDelta = {540, 200};
    back->AddComponent<Image>()->color = colors::Red;
    back->AddComponent<Button>();

    const OverlaySpot& spot = ShowStats();
    EXPECT_FALSE(spot.panel);
    EXPECT_GT(spot.position.x, 270) << "the readout went over the button";
    // The button's inside (its rounded corners aside) is all red: nothing drawn over it.
    auto red = [](const Color& c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; };
    EXPECT_EQ(Count(25, 1170 - 125, 245, 1170 - 75, red), 220 * 50);
    // The readout shows at its spot, and presses on it still go to the game.
    int x = int(spot.position.x), top = 1170 - int(spot.position.y);
    auto clear = [](const Color& c) { return std::abs(c.b - 0.3f) < 0.02f && std::abs(c.g - 0.2f) < 0.02f; };
    EXPECT_LT(Count(x, top - 20, x + 100, top, clear), 100 * 20 / 2);
    EXPECT_FALSE(render->developerOverlay()->capturesMouse());
}

// During a run the game's Back and Skip buttons hold both top corners.
TEST_F(FrameOverlayTest, DuringARunTheReadoutKeepsClearOfBackAndSkip) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    KSBehaviour::GAME->SetState(States::Playing);
    const OverlaySpot& spot = ShowStats();
    EXPECT_FALSE(spot.panel);
    EXPECT_EQ(spot.position.x, FrameOverlayPlacement::kMargin);
    EXPECT_GT(spot.position.y, 300) << "clear of the Back button";
}

}  // namespace
