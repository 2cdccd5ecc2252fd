#pragma once
// A headless phone (1080 x 2340) running the real kit hub from content/, with recording
// haptics and application, its own preferences folder that survives Relaunch() as it does a
// restart, and helpers that tap and drag UI elements where they are on the screen.
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/platform/HeadlessHaptics.h"
#include "engine/prefs/Preferences.h"
#include "engine/sdk/LocalAnalyticsSdk.h"
#include "engine/ui/RectTransform.h"
#include "kit/core/KSConfig.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// What the program is started on.
struct Phone {
    wisp::SystemLanguage language = wisp::SystemLanguage::English;
    bool testBuild = true;
    int width = 1080, height = 2340;
};

class KitUiFixture : public testing::Test {
protected:
    void SetUp() override {
        folder = wisp::DataFolder::Path() /
                 ("kitui-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        wisp::Preferences::Open(folder);
        wisp::Resources::ClearCache();
    }
    void TearDown() override {
        Quit();
        wisp::Preferences::Close();
        wisp::Resources::ClearCache();
        std::filesystem::remove_all(folder);
    }

    // A fresh engine and the kit's start-up hook, then the first frame. `configure` edits the
    // configuration asset before the hub reads it.
    KSManager& Launch(Phone device = {}, const std::function<void(KSConfig&)>& configure = {}) {
        Quit();
        engine = std::make_unique<wisp::Engine>();
        wisp::Device::Get().SetScreenSize(device.width, device.height);
        wisp::ApplicationOptions options;
        options.developerBuild = device.testBuild;
        application = &static_cast<wisp::HeadlessApplication&>(
            wisp::Application::Install(std::make_unique<wisp::HeadlessApplication>(options, device.language)));
        haptics =
            &static_cast<wisp::HeadlessHaptics&>(wisp::Haptics::Install(std::make_unique<wisp::HeadlessHaptics>()));
        wisp::AnalyticsSdk::Install(std::make_unique<wisp::LocalAnalyticsSdk>(folder / "analytics.jsonl"));
        if (configure) {
            wisp::Resources::ClearCache();
            configure(*wisp::Resources::Load<KSConfig>("KSConfigData"));
        }
        KSBootstrapper::ExecuteKSManager();
        EXPECT_TRUE(KSManager::instance);
        engine->Step();
        return *KSManager::instance;
    }
    // Quits and starts again on the same persisted preferences.
    KSManager& Relaunch(Phone device = {}, const std::function<void(KSConfig&)>& configure = {}) {
        Quit();
        wisp::Preferences::Close();
        wisp::Preferences::Open(folder);
        return Launch(device, configure);
    }
    void Quit() {
        if (!engine) return;
        engine->Quit();
        engine.reset();
    }

    KSManager& hub() const { return *KSManager::instance; }
    KSDataManager& data() const { return *KSManager::instance->dataManager; }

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

    std::filesystem::path folder;
    std::unique_ptr<wisp::Engine> engine;
    wisp::HeadlessApplication* application = nullptr;
    wisp::HeadlessHaptics* haptics = nullptr;
};
