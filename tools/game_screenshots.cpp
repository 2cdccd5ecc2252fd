// Renders the game's screens into PNGs for the README and for reviewing layouts: home, bonus
// offer, in-run, special record panel, win, special level offer and lose, at a window size of
// choice. Drives the real scene on a virtual clock through the game's state machine.
//   game_screenshots <folder> [width height]
#include "GameWindowScene.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/desktop/DesktopRenderSystem.h"
#include "engine/desktop/Screenshot.h"
#include "engine/desktop/Window.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/prefs/Preferences.h"
#include "game/menus/MenuRewardLevel.h"
#include "game/menus/MenuWin.h"
#include "game/progression/DataManager.h"
#include "game/run/Game.h"
#include "kit/core/KSManager.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace wisp;

namespace {
// Advances the engine in fixed steps of 1/60 s, so the time that passes between pictures follows
// the number of frames and not the speed of the machine.
struct Shooter {
    Window& window;
    Engine& engine;
    std::filesystem::path folder;

    void Run(double seconds) {
        // The cast drops a part frame: 0.5 s is 30 steps and 0.99 s is 59.
        for (int i = 0; i < int(seconds * 60); ++i) {
            engine.Step(1.0 / 60.0);
            window.Swap();
        }
    }
    bool Shot(const std::string& name) {
        engine.Step(1.0 / 60.0);
        int w = 0, h = 0;
        window.DrawableSize(w, h);
        std::string error;
        // Taken before Swap, since the content of a back buffer is undefined once it has been
        // swapped.
        const bool ok = Screenshot::Capture(w, h, folder / ("screenshot-" + name + ".png"), error);
        if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
        window.Swap();
        return ok;
    }
};
}  // namespace

int main(int argc, char** argv) {
    // Width and height come together or not at all; one without the other gets the usage text and
    // status 2.
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s <folder> [width height]\n", argv[0]);
        return 2;
    }
    WindowOptions options;
    options.vsync = false;
    if (argc == 4) {
        options.width = std::atoi(argv[2]);
        options.height = std::atoi(argv[3]);
    }
    std::string error;
    std::unique_ptr<Window> window = Window::Create(options, error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "wisprun-screenshots";
    // Preferences left behind by a run that broke off could change what the screens show, so the
    // folder is cleared first.
    std::filesystem::remove_all(data);
    int status = 0;
    {
        // The inner scope destroys the engine while the window still exists and before the
        // preferences are closed and their folder is removed.
        Engine engine;
        if (!OpenGameScene(engine, *window, data)) return 1;
        Shooter shoot{*window, engine, argv[1]};
        Game& game = *KSBehaviour::GAME;
        DataManager& progress = *KSBehaviour::DATAMANAGER;

        shoot.Run(1.0);
        bool ok = shoot.Shot("home");
        // A later level, where the bonus offer stands.
        progress.SetLevel(4);
        game.SetState(States::Playing);
        game.SetState(States::Home);
        shoot.Run(2.0);
        // The shot stands to the left of && so that it is taken even after an earlier one failed.
        ok = shoot.Shot("offer") && ok;
        game.SetState(States::Playing);
        shoot.Run(3.0);
        ok = shoot.Shot("run") && ok;
        // Added before the Win state is entered, so the amount is in place by then; the wait after
        // it covers the fill time plus 30 frames.
        progress.AddCharacterUnlock(0.4f);
        game.SetState(States::Win);
        shoot.Run(MenuWin::FILL_DURATION + 0.5);
        ok = shoot.Shot("win") && ok;
        game.menuWin->winContent->SetActive(false);
        game.menuWin->menuRewardLevel->Display();
        shoot.Run(0.5);
        ok = shoot.Shot("special-offer") && ok;
        game.menuWin->menuRewardLevel->Hide();
        // The id is in place before Playing is entered again, and the lose picture comes from this
        // same run.
        game.SetSpecialLevelId(1);
        game.SetState(States::Home);
        game.SetState(States::Playing);
        shoot.Run(2.0);
        ok = shoot.Shot("record") && ok;
        game.SetState(States::Lose);
        shoot.Run(1.0);
        ok = shoot.Shot("lose") && ok;
        status = ok ? 0 : 1;
        engine.Quit();
    }
    Preferences::Close();
    std::filesystem::remove_all(data);
    return status;
}
