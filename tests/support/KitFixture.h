#pragma once
// A headless program with the real kit hub from content/: its own preferences folder, which
// survives Relaunch() as it does a restart of the process, and the recording analytics SDK.
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/prefs/Preferences.h"
#include "engine/sdk/LocalAnalyticsSdk.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class KitFixture : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        wisp::Preferences::Open(folder);
        // Tests change the shared configuration asset; each starts from the file.
        wisp::Resources::ClearCache();
    }
    void TearDown() override {
        Quit();
        wisp::Preferences::Close();
        wisp::Resources::ClearCache();
        TestFolder::TearDown();
    }

    // A fresh engine, then the start-up hook; the hub's first frame has not run yet.
    KSManager& Launch(bool testBuild = true) {
        wisp::ApplicationOptions options;
        options.developerBuild = testBuild;
        return StartHub(std::make_unique<wisp::HeadlessApplication>(options));
    }
    // Quits and starts again on the same persisted preferences.
    KSManager& Relaunch(bool testBuild = true) {
        ReopenPreferences();
        return Launch(testBuild);
    }
    void Quit() {
        if (!engine) return;
        engine->Quit();
        engine.reset();
    }

    // A fresh engine on `application` with the recording analytics SDK, then the kit's start-up
    // hook; `prepare` runs on the new engine just before the hook.
    KSManager& StartHub(std::unique_ptr<wisp::HeadlessApplication> application,
                        const std::function<void()>& prepare = {}) {
        Quit();
        engine = std::make_unique<wisp::Engine>();
        wisp::Application::Install(std::move(application));
        wisp::AnalyticsSdk::Install(std::make_unique<wisp::LocalAnalyticsSdk>(folder / "analytics.jsonl"));
        if (prepare) prepare();
        KSBootstrapper::ExecuteKSManager();
        EXPECT_TRUE(KSManager::instance);
        return *KSManager::instance;
    }
    // Quits and reopens the persisted preferences, as a restart of the process does.
    void ReopenPreferences() {
        Quit();
        wisp::Preferences::Close();
        wisp::Preferences::Open(folder);
    }

    KSManager& hub() const { return *KSManager::instance; }
    KSDataManager& data() const { return *KSManager::instance->dataManager; }

    // Names of the analytics SDK events logged since this launch started.
    std::vector<std::string> AnalyticsEvents() const {
        std::vector<std::string> names;
        auto& sdk = dynamic_cast<wisp::LocalAnalyticsSdk&>(wisp::AnalyticsSdk::Get());
        for (const auto& record : sdk.records())
            if (record["call"] == "log_event") names.push_back(record["name"].get<std::string>());
        return names;
    }
    int CountAnalytics(const std::string& name) const {
        auto names = AnalyticsEvents();
        return int(std::count(names.begin(), names.end(), name));
    }

    std::unique_ptr<wisp::Engine> engine;
};

// Stands in for the attribution manager: records what the kit sends and says when it is ready.
class ScriptedMmp : public wisp::Component {
public:
    std::vector<std::string> sent;
    void Awake() override {
        KSManager::instance->mmpEventRequested.Add([this](const std::string& name) { sent.push_back(name); });
    }
    void BecomeReady() { KSManager::instance->OnMmpsInit.Invoke(); }
    int Count(const std::string& name) const { return int(std::count(sent.begin(), sent.end(), name)); }
};

// Attaches a ScriptedMmp under the hub, as the attribution manager sits there.
inline ScriptedMmp& AttachMmp(KSManager& hub) {
    return *wisp::Entity::Create("ScriptedMmp", &hub.entity())->AddComponent<ScriptedMmp>();
}
