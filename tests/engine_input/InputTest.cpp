// Keys and the primary pointer as sampled per frame from injected events.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {

TEST(Input, KeyDownLastsOneFrameAndHeldUntilReleased) {
    Engine engine;
    // Injected events wait in a queue until a step applies them, so each check of a new state
    // follows a Step.
    InputSystem::InjectKeyDown(Key::Space);
    EXPECT_FALSE(Input::GetKeyDown(Key::Space)); // applied at the next input phase
    engine.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::F));
    // The key is already held, so a second down event does not count as a new press.
    InputSystem::InjectKeyDown(Key::Space); // key repeat
    engine.Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    InputSystem::InjectKeyUp(Key::Space);
    engine.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    engine.Step();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

TEST(Input, TapWithinOneFrameStillCountsAsDown) {
    Engine engine;
    for (Key k : {Key::F, Key::G, Key::H, Key::N, Key::T, Key::Escape, Key::F12, Key::Digit7, Key::Left}) {
        // Both events land in the same frame: the down and up edges are each reported, while the
        // held state ends as false. Keeping just the final state would lose the tap.
        InputSystem::InjectKeyDown(k);
        InputSystem::InjectKeyUp(k);
        engine.Step();
        EXPECT_TRUE(Input::GetKeyDown(k));
        EXPECT_TRUE(Input::GetKeyUp(k));
        EXPECT_FALSE(Input::GetKey(k));
    }
    EXPECT_FALSE(Input::GetKeyDown(Key::None));
}

TEST(Input, PointerStatesAndPosition) {
    Engine engine;
    // Moving without a press updates the position but does not make the pointer count as held.
    InputSystem::InjectPointerMove(5, 6); // hover
    engine.Step();
    EXPECT_EQ(Input::pointerPosition(), Vec2(5, 6));
    EXPECT_FALSE(Input::GetPointer());
    InputSystem::InjectPointerDown(10, 20);
    engine.Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    InputSystem::InjectPointerMove(15, 25);
    engine.Step();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vec2(15, 25));
    InputSystem::InjectPointerUp(16, 26);
    engine.Step();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
}

TEST(Input, FocusLossReleasesEverythingHeld) {
    Engine engine;
    InputSystem::InjectKeyDown(Key::Up);
    InputSystem::InjectPointerDown(1, 1);
    engine.Step();
    // No up events are injected, so the loss of focus itself has to produce the releases.
    // Otherwise a key let go in another window would stay held.
    InputSystem::InjectFocusLost();
    engine.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Up));
    EXPECT_FALSE(Input::GetKey(Key::Up));
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
}

TEST(Input, ScreenSizeIsTheDevices) {
    Engine engine;
    // No step follows, so the new size is visible at once, unlike injected events.
    Device::Get().SetScreenSize(1080, 2340);
    EXPECT_EQ(Input::screenSize(), Vec2(1080, 2340));
    EXPECT_FLOAT_EQ(Input::screenWidth(), 1080);
}

} // namespace
