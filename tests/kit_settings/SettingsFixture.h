#pragma once
// The kit running on a phone with its real settings window from content/, found by path.
#include "support/KitFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "kit/settings/SettingManager.h"
#include "kit/settings/SettingsDebugWindow.h"
#include "kit/settings/SettingsWindow.h"

#include <string>

class SettingsFixture : public KitFixture {
protected:
    SettingsWindow& window() { return *hub().settingManager->settingsWindow; }
    SettingsDebugWindow& debugWindow() { return *window().debugWindow; }
    // An element of the window by path from its root ("Panel/Close").
    wisp::Entity* W(const std::string& path) {
        wisp::Entity* e = window().entity().Find(path);
        EXPECT_TRUE(e) << "no " << path;
        return e;
    }
    void Open() {
        ASSERT_TRUE(SettingsWindow::Open());
        engine->Step();
    }
    // A tap whose frame is `seconds` long, so taps can be timed against each other.
    void TapAfter(const wisp::Entity* element, double seconds) {
        wisp::Vec2 at = element->GetComponent<wisp::RectTransform>()->ScreenRect().center();
        wisp::InputSystem::InjectClick(at.x, at.y);
        engine->Step(seconds);
    }
    // Two quick taps on the version line.
    void OpenDebugWindow() {
        Open();
        TapAfter(W("Panel/Buttons/Version"), 0.1);
        TapAfter(W("Panel/Buttons/Version"), 0.1);
        ASSERT_TRUE(debugWindow().entity().activeSelf());
    }
    // Taps an input field, replaces its text on the keyboard and confirms.
    void TypeInto(const wisp::Entity* field, const std::string& text) {
        Tap(field);
        auto keyboard = wisp::InputSystem::Get().keyboard();
        ASSERT_TRUE(keyboard && keyboard->active());
        keyboard->SetText("");
        wisp::InputSystem::InjectText(text);
        wisp::InputSystem::InjectKeyDown(wisp::Key::Return);
        wisp::InputSystem::InjectKeyUp(wisp::Key::Return);
        engine->Step();
    }
};
