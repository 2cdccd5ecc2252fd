// The hidden debug window: the access code across restarts, the code's text colours, the A/B
// chooser that wipes the store and quits, the value editors, the mediation debugger, and the
// entries game code adds.
#include "SettingsFixture.h"

#include "engine/core/Time.h"
#include "engine/prefs/Preferences.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UISystem.h"
#include "kit/ads/AdsManager.h"
#include "kit/services/ABTestingManager.h"
#include "kit/services/SessionOutbox.h"

using namespace wisp;

namespace {

// Drives the debug window with injected taps and typed text, then checks widgets, stored data and
// engine state after each gesture. A test launches the kit before touching any accessor, because
// the window is reached through the hub. Tests that are not about the access code store the opened
// flag before OpenDebugWindow, so the button list comes up instead of the code popup. ListEntry
// finds a button by its visible title, and OpenEditor and EnterValue build the edit round trip on
// top of it.
const Color kBlack{0, 0, 0, 1};
const Color kRed{1, 0, 0, 1};

class DebugWindowTest : public SettingsFixture {
protected:
    InputField& CodeField() { return *debugWindow().pwdInput; }
    // The title has to match the label exactly. A miss records a failure naming the title and
    // returns null.
    Entity* ListEntry(const std::string& title) {
        for (Entity* entry : debugWindow().cheatsContent->children())
            if (auto* text = entry->GetComponentInChildren<Text>(true); text && text->text == title) return entry;
        ADD_FAILURE() << "no debug button " << title;
        return nullptr;
    }
    // Opens the value editor of a debug button and returns what it shows.
    std::string OpenEditor(const std::string& title) {
        // The field is read before anything is typed, so the result is the value the window filled
        // in by itself.
        Tap(ListEntry(title));
        EXPECT_TRUE(debugWindow().customInputWindow->activeSelf());
        return debugWindow().customInput->text();
    }
    // Confirms but does not check that the editor closed: a refused value leaves it open, so
    // callers test customInputWindow themselves.
    void EnterValue(const std::string& text) {
        TypeInto(&debugWindow().customInput->entity(), text);
        Tap(&debugWindow().bInputOk->entity());
    }
};

TEST_F(DebugWindowTest, AccessCodeOpensTheButtonsOnceAndForAll) {
    Launch();
    OpenDebugWindow();
    EXPECT_TRUE(debugWindow().pwdPopup->activeSelf());
    EXPECT_FALSE(debugWindow().cheatsWindow->activeSelf());

    TypeInto(&CodeField().entity(), "guess");
    // Return on the keyboard only ends the typing. The code is not judged until OK is tapped, so
    // no message shows yet.
    EXPECT_FALSE(debugWindow().pwdError->activeSelf());
    Tap(&debugWindow().bPwdOk->entity());
    EXPECT_EQ(CodeField().textColor(), kRed);
    EXPECT_TRUE(debugWindow().pwdPopup->activeSelf());
    // A wrong try must not store the flag, or the next opening would skip the popup.
    EXPECT_FALSE(data().GetDebugWindowOpened());
    // A message says so, in the player's language.
    ASSERT_TRUE(debugWindow().pwdError->activeSelf());
    EXPECT_EQ(debugWindow().pwdError->GetComponent<Text>()->text, "Wrong code");
    TypeInto(&CodeField().entity(), hub().ksConfig->gameKsId);  // typing again turns it black
    EXPECT_EQ(CodeField().textColor(), kBlack);
    EXPECT_FALSE(debugWindow().pwdError->activeSelf());
    Tap(&debugWindow().bPwdOk->entity());
    EXPECT_FALSE(debugWindow().pwdPopup->activeSelf());
    EXPECT_TRUE(debugWindow().cheatsWindow->activeSelf());
    EXPECT_TRUE(data().GetDebugWindowOpened());

    Tap(&debugWindow().bClose->entity());
    EXPECT_FALSE(debugWindow().entity().activeSelf());
    // The settings window is still open underneath, so the version line is tapped directly instead
    // of going through OpenDebugWindow, which would open the window again.
    TapAfter(W("Panel/Buttons/Version"), 0.1);
    TapAfter(W("Panel/Buttons/Version"), 0.1);
    EXPECT_TRUE(debugWindow().cheatsWindow->activeSelf());
    EXPECT_FALSE(debugWindow().pwdPopup->activeSelf());

    // The new run has only the stored flag to go by, so this shows the unlock outlives the process
    // and not just the window.
    Relaunch();
    OpenDebugWindow();
    EXPECT_TRUE(debugWindow().cheatsWindow->activeSelf());
    EXPECT_FALSE(debugWindow().pwdPopup->activeSelf());
}

TEST_F(DebugWindowTest, CancelLeavesLockedAndAnEmptyKeyOpensNothing) {
    Launch({}, [](KSConfig& config) { config.gameKsId = ""; });
    OpenDebugWindow();
    Tap(&debugWindow().bPwdOk->entity());  // the empty code against the empty key
    EXPECT_EQ(CodeField().textColor(), kRed);
    EXPECT_FALSE(debugWindow().cheatsWindow->activeSelf());
    // Cancel closes the whole debug window, not just the popup, and stores no unlock.
    Tap(&debugWindow().bPwdCancel->entity());
    EXPECT_FALSE(debugWindow().entity().activeSelf());
    EXPECT_FALSE(data().GetDebugWindowOpened());
}

TEST_F(DebugWindowTest, NoSamplesLeaveTheChooserOff) {
    Launch();
    data().SetDebugWindowOpened(true);
    OpenDebugWindow();
    EXPECT_FALSE(debugWindow().bChooseAB->interactable());
    // The tap is made anyway, to show that the disabled state really stops the click and is not
    // only a look.
    Tap(&debugWindow().bChooseAB->entity());
    EXPECT_FALSE(debugWindow().abInputWindow->activeSelf());
}

TEST_F(DebugWindowTest, ChoosingASampleWipesTheStoreAndQuits) {
    // Shared by both launches so that the second run offers the same samples. The spaces around b
    // make trimming visible further down.
    auto samples = [](KSConfig& config) { config.ABSamples = {"a", " b "}; };
    Launch({}, samples);
    // This key does not belong to the kit's own settings, so its loss shows that the whole store
    // is cleared.
    Preferences::SetInt("LEVEL1", 7);  // the game's progress
    SessionOutbox::Add("unsent-session", "{}");
    data().SetDebugWindowOpened(true);
    OpenDebugWindow();
    Tap(&debugWindow().bChooseAB->entity());
    ASSERT_TRUE(debugWindow().abInputWindow->activeSelf());
    Dropdown& choices = *debugWindow().abDropdown;
    // "control" is put in front of the configured samples, and the labels keep their spaces.
    EXPECT_EQ(choices.options(), (std::vector<std::string>{"control", "a", " b "}));
    Tap(&debugWindow().bAbCancel->entity());
    EXPECT_FALSE(debugWindow().abInputWindow->activeSelf());
    EXPECT_FALSE(engine->quitRequested());

    Tap(&debugWindow().bChooseAB->entity());
    Tap(&choices.entity());
    ASSERT_EQ(UISystem::Get().dropdownRows().size(), 3u);
    // Rows follow the option order: 0 is control, 1 is a, 2 is the padded b.
    Vec2 row = UISystem::Get().dropdownRows()[2].center();
    InputSystem::InjectClick(row.x, row.y);
    engine->Step();
    EXPECT_EQ(choices.selectedText(), " b ");
    Tap(&debugWindow().bAbOk->entity());
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_FALSE(Preferences::HasKey("LEVEL1"));
    // The chosen sample is there after the wipe, so it has to be written after clearing. It is
    // stored trimmed and prefixed: " b " becomes "1-b".
    EXPECT_EQ(data().GetPlayerSample(), "1-b");
    auto waiting = [] {
        std::vector<std::string> keys;
        for (const SessionOutbox::Entry& e : SessionOutbox::Entries()) keys.push_back(e.key);
        return keys;
    };
    EXPECT_EQ(waiting(), std::vector<std::string>{"unsent-session"}) << "documents still to send are kept";

    KSManager& next = Relaunch({}, samples);
    EXPECT_EQ(next.GetPlayerLaunchCount(), 1);  // a fresh install
    EXPECT_FALSE(data().GetDebugWindowOpened());
    EXPECT_EQ(next.abTestingManager->GetPlayerSample(), "1-b");
    // Only the first key is compared, since the new launch may queue documents of its own behind
    // it. The emptiness check comes first because front() on an empty vector is undefined.
    ASSERT_FALSE(waiting().empty());
    EXPECT_EQ(waiting().front(), "unsent-session");
}

TEST_F(DebugWindowTest, TimescaleEditor) {
    Launch();
    data().SetDebugWindowOpened(true);
    OpenDebugWindow();
    EXPECT_EQ(OpenEditor("Change Timescale"), "1");
    EnterValue("0.5");
    EXPECT_FALSE(debugWindow().customInputWindow->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // With the scale at 0.5, a step of 0.1 s moves the game clock by 0.05 s.
    double before = engine->time().time;
    engine->Step(0.1);
    EXPECT_NEAR(engine->time().time - before, 0.05, 1e-6);  // the game runs at half speed

    // A text that is not a number changes nothing and keeps the editor open.
    EXPECT_EQ(OpenEditor("Change Timescale"), "0.5");
    // "2x" starts with a valid number, and "nan" and "inf" are accepted by the standard float
    // parsers, so the editor has to check the whole text and demand a finite value.
    for (const char* bad : {"fast", "", "2x", "nan", "inf"}) {
        SCOPED_TRACE(bad);
        EnterValue(bad);
        EXPECT_TRUE(debugWindow().customInputWindow->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    }
    Tap(&debugWindow().bInputCancel->entity());
    EXPECT_FALSE(debugWindow().customInputWindow->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(DebugWindowTest, InterstitialDelayEditorShowsTheIntervalUntilOverridden) {
    Launch({}, [](KSConfig& config) { config.InterstitialInterval = 25; });
    data().SetDebugWindowOpened(true);
    OpenDebugWindow();
    AdsManager& ads = *hub().adsManager;
    // With no override set, the editor shows the configured interval, 25. After 7.5 is entered,
    // the override and the effective delay both read 7.5.
    EXPECT_EQ(OpenEditor("Change Interstitial Delay"), "25");
    EnterValue("7.5");
    EXPECT_FLOAT_EQ(ads.delayInterstitialOverride, 7.5f);
    EXPECT_FLOAT_EQ(ads.GetInterstitialDelay(), 7.5f);
    EXPECT_EQ(OpenEditor("Change Interstitial Delay"), "7.5");
}

TEST_F(DebugWindowTest, MediationDebuggerAndGameEntries) {
    Launch();
    data().SetDebugWindowOpened(true);
    int given = 0;
    std::string named;
    // Entries are registered before the window opens, so they are in the list when it is first
    // shown.
    SettingsDebugWindow::AddDirectCustomDebug("Give coins", [&] { ++given; });
    SettingsDebugWindow::AddInputCustomDebug(
        "Player name",
        [&](const std::string& text) {
            named = text;
            return true;
        },
        [] { return std::string("bob"); });
    // A null getter is allowed: the editor then opens with an empty field.
    SettingsDebugWindow::AddInputCustomDebug(
        "No value", [](const std::string&) { return true; }, nullptr);
    OpenDebugWindow();
    engine->Step();  // the list lays its new entries out

    Tap(&debugWindow().bMaxDebugger->entity());
    EXPECT_TRUE(AdNetwork::Get().mediationDebuggerShown());
    Tap(ListEntry("Give coins"));
    EXPECT_EQ(given, 1);
    EXPECT_EQ(OpenEditor("Player name"), "bob");
    EnterValue("alice");
    EXPECT_EQ(named, "alice");
    EXPECT_EQ(OpenEditor("No value"), "");
}

}  // namespace
