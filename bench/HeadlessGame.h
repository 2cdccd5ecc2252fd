#pragma once
// The program headless on the game scene with the real kit, on a phone's screen, in a fresh
// preferences folder that goes with it.
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/prefs/Preferences.h"
#include "engine/sdk/LocalAnalyticsSdk.h"
#include "kit/core/KSConfig.h"
#include "kit/core/KSManager.h"

#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>

class HeadlessGame {
public:
    // `banner` false keeps the banner off: its timed refresh and revenue report are the ad SDK's
    // and the kit's work between frames, and they allocate.
    explicit HeadlessGame(const std::string& name, bool banner = true)
        // One folder per process: benchmarks may run side by side.
        : _folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        wisp::Preferences::Open(_folder);
        wisp::Application::Install(std::make_unique<wisp::HeadlessApplication>(wisp::ApplicationOptions{}));
        wisp::AnalyticsSdk::Install(std::make_unique<wisp::LocalAnalyticsSdk>(_folder / "analytics.jsonl"));
        wisp::Device::Get().SetScreenSize(1080, 2340);
        if (!banner) wisp::Resources::Load<KSConfig>("KSConfigData")->AndroidBanner.clear();
        KSBootstrapper::ExecuteKSManager();
        engine.Step();
        wisp::SceneManager::LoadScene("Scenes/Game");
    }
    ~HeadlessGame() {
        engine.Quit();
        wisp::Preferences::Close();
        wisp::Resources::ClearCache();
        std::filesystem::remove_all(_folder);
    }

    wisp::Engine engine;

private:
    std::filesystem::path _folder;
};
