// The on-screen keyboard model: sessions, typing rules and the key and text events it takes.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenKeyboard.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {

// Runs on-screen keyboard sessions against a fresh engine for each test. A session is opened with
// starting text and options, then edited either by direct calls or by injected key, text and focus
// events, which are checked after the next engine step. Edits change the text until the session
// ends, and the status then says how it ended. The input system holds the current session, so
// opening another one affects the first.
class KeyboardTest : public testing::Test {
protected:
    Engine engine;
};

TEST_F(KeyboardTest, ConfirmKeepsTheTypedText) {
    auto kb = OnScreenKeyboard::Open("ab", KeyboardType::Default, true, false, false, false, "name", 0);
    ASSERT_TRUE(kb);
    EXPECT_TRUE(kb->active());
    EXPECT_EQ(kb->status(), KeyboardStatus::Visible);
    EXPECT_EQ(kb->request().placeholder, "name");
    kb->Type("cd");
    kb->Backspace();
    kb->Confirm();
    EXPECT_FALSE(kb->active());
    EXPECT_EQ(kb->status(), KeyboardStatus::Done);
    // "ab" plus "cd" is "abcd", and the one Backspace takes the d.
    EXPECT_EQ(kb->text(), "abc");
    kb->Type("zz"); // ended sessions take nothing
    kb->Cancel();
    EXPECT_EQ(kb->text(), "abc");
    EXPECT_EQ(kb->status(), KeyboardStatus::Done);
}

TEST_F(KeyboardTest, EmptyConfirmAndCancel) {
    auto kb = OnScreenKeyboard::Open("");
    kb->Confirm();
    EXPECT_EQ(kb->status(), KeyboardStatus::Done);
    EXPECT_EQ(kb->text(), "");
    auto other = OnScreenKeyboard::Open("x");
    other->Cancel();
    EXPECT_EQ(other->status(), KeyboardStatus::Canceled);
}

TEST_F(KeyboardTest, LimitCountsCharactersNotBytes) {
    auto kb = OnScreenKeyboard::Open("héllo wörld", KeyboardType::Default, true, false, false, false, "", 4);
    // The limit also trims the starting text: four characters are kept, which here take five
    // bytes.
    EXPECT_EQ(kb->text(), "héll");
    kb->Type("x");
    EXPECT_EQ(kb->text(), "héll");
    kb->Backspace();
    kb->Backspace();
    kb->Backspace();
    EXPECT_EQ(kb->text(), "h");
    kb->Type("€€€€");
    // The h leaves room for three more, so the fourth euro sign is dropped and none is cut inside
    // its three bytes.
    EXPECT_EQ(kb->text(), "h€€€");
}

TEST_F(KeyboardTest, InvalidSequencesAndControlCharactersAreDropped) {
    auto kb = OnScreenKeyboard::Open("");
    // The literal is split because a hex escape would swallow a following b or c as another digit.
    // It mixes cut-off, overlong and surrogate UTF-8 with control characters; the one complete
    // four-byte character must survive.
    kb->Type(std::string("a\xC3") + "b\xE2\x82" + "c\x01\td\n\xF0\x9F\x98\x80" + "\xC0\xAF" + "\xED\xA0\x80");
    EXPECT_EQ(kb->text(), "abcd\xF0\x9F\x98\x80");
    auto multi = OnScreenKeyboard::Open("", KeyboardType::Default, true, true);
    multi->Type("a\nb");
    // A plain Return adds a line break in a multiline session; passing true confirms instead.
    multi->Return();
    EXPECT_EQ(multi->text(), "a\nb\n");
    EXPECT_TRUE(multi->active());
    multi->Return(true);
    EXPECT_EQ(multi->status(), KeyboardStatus::Done);
}

TEST_F(KeyboardTest, SecureShowsMaskAndEmptyShowsPlaceholder) {
    auto kb = OnScreenKeyboard::Open("", KeyboardType::Default, false, false, true, false, "code");
    EXPECT_TRUE(kb->showsPlaceholder());
    EXPECT_EQ(kb->displayText(), "code");
    kb->Type("pé1");
    // One star per character, not per byte: the é takes two bytes but shows one.
    EXPECT_EQ(kb->displayText(), "***");
    EXPECT_EQ(kb->text(), "pé1");
}

TEST_F(KeyboardTest, KeysAndTextEventsDriveTheVisibleKeyboardOnly) {
    auto kb = OnScreenKeyboard::Open("");
    InputSystem::InjectKeyDown(Key::F);
    InputSystem::InjectText("fg");
    // Queued after the text, so it removes the g. The F key press itself types nothing.
    InputSystem::InjectKeyDown(Key::Backspace);
    engine.Step();
    EXPECT_EQ(kb->text(), "f");
    EXPECT_FALSE(Input::GetKeyDown(Key::F)); // typed, not a shortcut
    // Releasing F here lets the later press count as new.
    InputSystem::InjectKeyUp(Key::F);
    InputSystem::InjectKeyDown(Key::Return);
    engine.Step();
    EXPECT_EQ(kb->status(), KeyboardStatus::Done);
    InputSystem::InjectText("ignored");
    InputSystem::InjectKeyDown(Key::F);
    engine.Step();
    EXPECT_EQ(kb->text(), "f");
    EXPECT_TRUE(Input::GetKeyDown(Key::F));

    auto second = OnScreenKeyboard::Open("x");
    InputSystem::InjectKeyDown(Key::Escape);
    engine.Step();
    EXPECT_EQ(second->status(), KeyboardStatus::Canceled);
    // Escape stays hidden from the game even in the step where it ends the session.
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

TEST_F(KeyboardTest, MultilineConfirmsWithControlReturn) {
    auto kb = OnScreenKeyboard::Open("a", KeyboardType::Default, true, true);
    InputSystem::InjectKeyDown(Key::Return);
    engine.Step();
    InputSystem::InjectKeyUp(Key::Return);
    InputSystem::InjectKeyDown(Key::LeftControl);
    // Control goes down before Return, so this Return confirms and adds no second line break.
    InputSystem::InjectKeyDown(Key::Return);
    engine.Step();
    EXPECT_EQ(kb->text(), "a\n");
    EXPECT_EQ(kb->status(), KeyboardStatus::Done);
}

TEST_F(KeyboardTest, NewSessionOrFocusLossTakesTheFocus) {
    auto first = OnScreenKeyboard::Open("1");
    auto second = OnScreenKeyboard::Open("2");
    EXPECT_EQ(first->status(), KeyboardStatus::LostFocus);
    EXPECT_EQ(InputSystem::Get().keyboard(), second);
    InputSystem::InjectFocusLost();
    engine.Step();
    EXPECT_EQ(second->status(), KeyboardStatus::LostFocus);
    // Losing the focus ends the session but keeps its text.
    EXPECT_EQ(second->text(), "2");
}

TEST_F(KeyboardTest, PlatformWithoutKeyboardOpensNone) {
    InputSystem::Get().SetKeyboardSupported(false);
    // Callers must expect a null session on such platforms.
    EXPECT_EQ(OnScreenKeyboard::Open("x"), nullptr);
}

} // namespace
