#pragma once
// The tools' shared start: the real game scene drawn into a window, with the kit started and
// preferences kept in a fresh folder, for programs that render the game to pictures.
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/desktop/DesktopRenderSystem.h"
#include "engine/desktop/Window.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/prefs/Preferences.h"
#include "kit/core/KSManager.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Call with a live `engine`; false (with the reason printed) when the scene cannot be shown.
inline bool OpenGameScene(wisp::Engine& engine, wisp::Window& window, const std::filesystem::path& data) {
    wisp::InstallDesktopPlatform(wisp::ApplicationOptions{});
    std::filesystem::create_directories(data);
    wisp::Preferences::Open(data);
    std::string error;
    auto renderer = wisp::DesktopRenderSystem::Create(window, error);
    if (!renderer) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    engine.AddSystem(std::move(renderer));
    KSBootstrapper::ExecuteKSManager();
    return wisp::SceneManager::LoadScene("Scenes/Game");
}
