/*
 * Runs the whole game inside the test window, reads back the pixels it draws and clears everything
 * away afterwards. StartGame installs the shared services on a temporary folder before the kit
 * starts, then runs frames until Home. A non-empty _gameFolder tells TearDown that those services
 * need closing too.
 */
#include "WindowFixture.h"

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/prefs/Preferences.h"
#include "engine/sdk/LocalAnalyticsSdk.h"
#include "game/run/Game.h"
#include "kit/core/KSConfig.h"
#include "kit/core/KSManager.h"

#include <epoxy/gl.h>

#include <filesystem>

void WindowFixture::TearDown() {
    // The engine may be null here: gtest calls TearDown even when SetUp failed or skipped.
    if (engine && !_gameFolder.empty()) engine->Quit();
    engine.reset();  // its GPU objects go while the context lives
    window.reset();
    if (!_gameFolder.empty()) {
        wisp::Preferences::Close();
        wisp::Resources::ClearCache();
        std::filesystem::remove_all(_gameFolder);
    }
}

void WindowFixture::StartGame() {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / "wisp_desktop_render_game";
    // Clears what an interrupted run may have left, so preferences start empty.
    fs::remove_all(folder);
    _gameFolder = folder.string();
    wisp::Preferences::Open(folder);
    wisp::Application::Install(std::make_unique<wisp::HeadlessApplication>(wisp::ApplicationOptions{}));
    wisp::AnalyticsSdk::Install(std::make_unique<wisp::LocalAnalyticsSdk>(folder / "analytics.jsonl"));
    // Must come before the kit starts.
    wisp::Resources::Load<KSConfig>("KSConfigData")->AndroidBanner.clear();
    KSBootstrapper::ExecuteKSManager();
    engine->Step();
    ASSERT_TRUE(wisp::SceneManager::LoadScene("Scenes/Game"));
    engine->RunFrames(240);
    ASSERT_EQ(KSBehaviour::GAME->state(), States::Home);
}

wisp::Color WindowFixture::Pixel(int x, int y) const { return Region(x, y, x + 1, y + 1).front(); }

std::vector<wisp::Color> WindowFixture::Region(int x0, int y0, int x1, int y1) const {
    int w = x1 - x0, h = y1 - y0;
    std::vector<unsigned char> bytes(size_t(w) * size_t(h) * 4);
    glReadBuffer(GL_BACK);
    // Rows without padding match the buffer of exactly w * h * 4 bytes, whatever alignment was set
    // before.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<wisp::Color> out;
    out.reserve(size_t(w) * size_t(h));
    for (size_t i = 0; i < bytes.size(); i += 4)
        out.push_back({bytes[i] / 255.0f, bytes[i + 1] / 255.0f, bytes[i + 2] / 255.0f, bytes[i + 3] / 255.0f});
    return out;
}
