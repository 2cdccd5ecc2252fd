#pragma once
// A headless phone (1080 x 2340) running the real kit hub from content/, with recording
// haptics and application, its own preferences folder that survives Relaunch() as it does a
// restart, and helpers that tap and drag UI elements where they are on the screen.
#include "support/KitFixture.h"

#include "engine/content/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Device.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/platform/HeadlessHaptics.h"
#include "engine/ui/RectTransform.h"
#include "kit/core/KSConfig.h"

#include <functional>
#include <memory>

// What the program is started on.
struct Phone {
    wisp::SystemLanguage language = wisp::SystemLanguage::English;
    bool testBuild = true;
    int width = 1080, height = 2340;
};

class KitUiFixture : public KitFixture {
protected:
    // A fresh engine and the kit's start-up hook, then the first frame. `configure` edits the
    // configuration asset before the hub reads it.
    KSManager& Launch(Phone device = {}, const std::function<void(KSConfig&)>& configure = {}) {
        wisp::ApplicationOptions options;
        options.developerBuild = device.testBuild;
        auto phoneApplication = std::make_unique<wisp::HeadlessApplication>(options, device.language);
        application = phoneApplication.get();
        StartHub(std::move(phoneApplication), [&] {
            wisp::Device::Get().SetScreenSize(device.width, device.height);
            haptics = &static_cast<wisp::HeadlessHaptics&>(
                wisp::Haptics::Install(std::make_unique<wisp::HeadlessHaptics>()));
            if (configure) {
                wisp::Resources::ClearCache();
                configure(*wisp::Resources::Load<KSConfig>("KSConfigData"));
            }
        });
        engine->Step();
        return hub();
    }
    // Quits and starts again on the same persisted preferences.
    KSManager& Relaunch(Phone device = {}, const std::function<void(KSConfig&)>& configure = {}) {
        ReopenPreferences();
        return Launch(device, configure);
    }

    // Taps the middle of the element on the screen and runs the frame that handles it.
    void Tap(const wisp::Entity* element) {
        ASSERT_TRUE(element);
        auto* rect = element->GetComponent<wisp::RectTransform>();
        ASSERT_TRUE(rect) << element->name() << " has no rect";
        wisp::Vec2 at = rect->ScreenRect().center();
        wisp::InputSystem::InjectClick(at.x, at.y);
        engine->Step();
    }
    // Presses at `from` (0..1 across the element), drags to `to` and lets go, a frame per step.
    void Drag(const wisp::Entity* element, float from, float to) {
        ASSERT_TRUE(element);
        wisp::Rect r = element->GetComponent<wisp::RectTransform>()->ScreenRect();
        auto at = [&](float t) { return wisp::Vec2(r.min.x + t * r.width(), r.center().y); };
        wisp::InputSystem::InjectPointerDown(at(from).x, at(from).y);
        engine->Step();
        wisp::InputSystem::InjectPointerMove(at(to).x, at(to).y);
        engine->Step();
        wisp::InputSystem::InjectPointerUp(at(to).x, at(to).y);
        engine->Step();
    }

    wisp::HeadlessApplication* application = nullptr;
    wisp::HeadlessHaptics* haptics = nullptr;
};
