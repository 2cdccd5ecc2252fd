// The event pump: the window's life reaches the application, the mouse reaches the input.
#include "WindowFixture.h"

#include "engine/core/Component.h"
#include "engine/desktop/EventPump.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenKeyboard.h"
#include "engine/sdk/LocalAdNetwork.h"

#include <SDL.h>

using namespace wisp;

namespace {

// Keeps the callbacks in order instead of just the last state, so a repeated or missing
// notification shows up as a different vector.
class PauseProbe : public Component {
public:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    std::vector<bool> calls;
};

class WindowEventsTest : public WindowFixture {
protected:
    // Only queues the event: the engine hears of it at the next Pump. The id ties the event to the
    // fixture's window. A failed ASSERT leaves this helper, not the test that called it.
    void PushWindowEvent(Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->id();
        e.window.event = kind;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Takes SDL window coordinates, with y growing downwards from the top edge. SDL_Event is a
    // union, so motion and button events must fill different members; whatever is not a motion is
    // treated as a left button event, pressed or released according to its type.
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window->id();
            e.motion.x = x;
            e.motion.y = y;
            // The held left button is what makes this motion a drag rather than a hover.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = window->id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

TEST_F(WindowEventsTest, MinimisingPausesAndRestoringResumes) {
    EventPump pump(*window);
    pump.Pump(*engine);  // whatever the display said on opening
    // The probe and the listener are added after the first Pump, so notifications caused by the
    // window's opening cannot get into either record.
    auto* probe = Entity::Create("Probe")->AddComponent<PauseProbe>();
    std::vector<bool> heard;
    engine->onPause.Add([&heard](bool paused) { heard.push_back(paused); });

    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(pump.Pump(*engine));
    EXPECT_TRUE(engine->applicationPaused());
    EXPECT_TRUE(pump.offScreen());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(pump.Pump(*engine));
    EXPECT_FALSE(engine->applicationPaused());
    EXPECT_FALSE(pump.offScreen());

    // Both routes, the component callback and the engine's signal, must report one pause and one
    // resume and nothing else.
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(WindowEventsTest, HidingPausesUntilShownAgain) {
    EventPump pump(*window);
    pump.Pump(*engine);
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    pump.Pump(*engine);
    EXPECT_TRUE(engine->applicationPaused());
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    pump.Pump(*engine);
    EXPECT_FALSE(engine->applicationPaused());
}

TEST_F(WindowEventsTest, ClosingTheWindowEndsTheLoop) {
    EventPump pump(*window);
    pump.Pump(*engine);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // The return value is the loop's signal to go on: true after minimising and restoring, false
    // once the window is closed.
    EXPECT_FALSE(pump.Pump(*engine));
}

TEST_F(WindowEventsTest, MouseDragIsThePointerOnThePhoneScreenWithYUp) {
    EventPump pump(*window);
    pump.Pump(*engine);
    int w = 0, h = 0;
    window->Size(w, h);
    // SDL counts y from the top and the pointer from the bottom, so h / 4 down is 0.75 of the
    // height up. In a 540 x 1170 window that is pixel (270, 292), which maps to about (540, 1756)
    // on a 1080 x 2340 phone screen; the tolerance of 3 absorbs the integer division.
    PushMouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 4);  // upper half of the window
    pump.Pump(*engine);
    engine->Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_NEAR(Input::pointerPosition().x, 540, 3);
    EXPECT_NEAR(Input::pointerPosition().y, 2340 * 0.75f, 3);

    // The motion and the release go through one Pump and one Step, so the release must be reported
    // at the dragged position: a quarter of 1080 is 270 and half of 2340 is 1170.
    PushMouse(SDL_MOUSEMOTION, w / 4, h / 2);
    PushMouse(SDL_MOUSEBUTTONUP, w / 4, h / 2);
    pump.Pump(*engine);
    engine->Step();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_NEAR(Input::pointerPosition().x, 270, 3);
    EXPECT_NEAR(Input::pointerPosition().y, 1170, 3);
}

TEST_F(WindowEventsTest, TheTextPanelTakesPressesAndItsButtonsConfirm) {
    EventPump pump(*window);
    pump.Pump(*engine);
    auto keyboard = OnScreenKeyboard::Open("Ann");
    ASSERT_TRUE(keyboard);
    engine->Step();
    // The Done button sits at the bottom right of the phone screen.
    int w = 0, h = 0;
    window->Size(w, h);
    // Integer arithmetic puts the press 4% above the bottom edge: for h = 1170 that is 1170 - 46 =
    // 1124, and x is 405 of 540.
    PushMouse(SDL_MOUSEBUTTONDOWN, w * 3 / 4, h - h * 4 / 100);
    PushMouse(SDL_MOUSEBUTTONUP, w * 3 / 4, h - h * 4 / 100);
    pump.Pump(*engine);
    engine->Step();
    EXPECT_EQ(keyboard->status(), KeyboardStatus::Done);
    // The panel used the press up, so the game's own input must not see it.
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(keyboard->text(), "Ann");
}

TEST_F(WindowEventsTest, PressesOnAFullScreenAdGoToTheAdAndItsCloseButtonClosesIt) {
    LocalAdSettings settings;
    // With no delay for initialising or loading, one Step after each call is enough. The close
    // delay stays at 1 s so that the first press finds no close button.
    settings.initializationSeconds = 0;
    settings.interstitial.loadSeconds = 0;
    settings.interstitial.closeAfterSeconds = 1;
    auto& ads = static_cast<LocalAdNetwork&>(AdNetwork::Install(std::make_unique<LocalAdNetwork>(settings)));
    int hidden = 0, clicked = 0;
    ads.events(AdFormat::Interstitial).onHidden.Add([&](const std::string&, const AdInfo&) { ++hidden; });
    ads.events(AdFormat::Interstitial).onClicked.Add([&](const std::string&, const AdInfo&) { ++clicked; });
    ads.Initialize();
    engine->Step();
    ads.Load(AdFormat::Interstitial, "inter");
    engine->Step();
    ASSERT_TRUE(ads.IsReady(AdFormat::Interstitial, "inter"));
    ads.Show(AdFormat::Interstitial, "inter");
    engine->Step();
    ASSERT_TRUE(ads.overlay().fullScreen);

    EventPump pump(*window);
    int w = 0, h = 0;
    window->Size(w, h);
    // Turns a point measured from the bottom left into window pixels, so y is flipped: ny = 0.75
    // in a window 1170 high gives 292. Down and up are queued together and delivered by one Pump
    // before the Step.
    auto press = [&](float nx, float ny) {  // normalised, y up
        int x = int(nx * float(w)), y = int((1 - ny) * float(h));
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
        pump.Pump(*engine);
        engine->Step();
    };
    press(0.5f, 0.5f);  // on the ad itself
    EXPECT_FALSE(Input::GetPointerDown()) << "the game saw a press meant for the ad";
    // 1.2 s is past the closeAfterSeconds of 1 set above.
    engine->Advance(1.2);  // the close button appears
    ASSERT_TRUE(ads.overlay().closeButtonVisible);
    // Copied by value, then pressed at its centre, half the width and height in from its corner.
    NormalisedRect close = ads.overlay().closeButton;
    press(close.x + close.width / 2, close.y + close.height / 2);
    engine->Advance(0.5);
    EXPECT_FALSE(ads.overlay().fullScreen);
    EXPECT_EQ(hidden, 1);
    // Still one: the press in the middle counted as a click, the press on the close button did
    // not.
    EXPECT_EQ(clicked, 1);
}

TEST_F(WindowEventsTest, TheConsentFormTakesDeclineAndAcceptPresses) {
    LocalAdSettings settings;
    settings.initializationSeconds = 0;
    auto& ads = static_cast<LocalAdNetwork&>(AdNetwork::Install(std::make_unique<LocalAdNetwork>(settings)));
    ads.Initialize();
    engine->Step();
    EventPump pump(*window);
    int w = 0, h = 0;
    window->Size(w, h);
    // The y expression flips the rectangle's centre: 1 - (r.y + r.height / 2). A rectangle of zero
    // size therefore presses exactly its own corner.
    auto press = [&](const NormalisedRect& r) {  // the middle of r; normalised, y up
        int x = int((r.x + r.width / 2) * float(w)), y = int((1 - r.y - r.height / 2) * float(h));
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
        pump.Pump(*engine);
        engine->Step();
    };
    // Declining first and accepting second shows that a later form replaces the answer already
    // stored.
    for (bool consent : {false, true}) {
        int answered = 0;
        // Counts just the answers that come without an error, so a failed form would leave this at
        // 0.
        ads.ShowConsentFormForExistingUser([&](const std::optional<AdError>& e) { answered += e ? 0 : 1; });
        // A copy, so the button rectangles remain usable while the live overlay changes.
        AdOverlay form = ads.overlay();
        ASSERT_TRUE(form.consentForm);
        press({0.5f, 0.6f, 0, 0});  // the form's text: nothing
        EXPECT_TRUE(ads.overlay().consentForm);
        EXPECT_FALSE(Input::GetPointerDown()) << "the game saw a press meant for the form";
        press(consent ? form.acceptButton : form.declineButton);
        engine->Step();
        EXPECT_FALSE(ads.overlay().consentForm);
        EXPECT_EQ(answered, 1);
        // Comparing optionals tells a refusal from no answer: an empty optional does not equal one
        // holding false.
        EXPECT_EQ(ads.hasUserConsent(), std::optional<bool>(consent));
    }
}

}  // namespace
