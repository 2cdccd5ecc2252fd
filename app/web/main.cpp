// wisprun in the browser: the game on the page's canvas, one frame per display refresh. The
// page passes its query parameters as the command line's options (see index.html).
#include "DeveloperKeys.h"
#include "Options.h"
#include "ProgramStart.h"
#include "SessionDriver.h"
#include "TestHooks.h"

#include "engine/content/Template.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/desktop/DesktopAudio.h"
#include "engine/desktop/FrameStats.h"
#include "engine/log/Log.h"
#include "engine/web/Canvas.h"
#include "engine/web/WebEventPump.h"
#include "engine/web/WebRenderSystem.h"
#include "engine/web/WebStorage.h"
#include "game/run/Trace.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <iostream>

using namespace wisp;

namespace {

struct WebPlayer {
    Options options;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WebEventPump> pump;
    SessionDriver session;
    FrameStats stats;
    SteadyClock clock;
    bool ended = false;
};

WebPlayer& ThePlayer() {
    static WebPlayer player;
    return player;
}

// clang-format off
EM_JS(void, ShowFailure, (const char* why), {
    if (Module.wispFailed) Module.wispFailed(UTF8ToString(why));
});
// clang-format on

void Fail(const std::string& why) {
    std::cerr << "wisprun: " << why << std::endl;
    ShowFailure(why.c_str());
}

void Frame() {
    WebPlayer& p = ThePlayer();
    if (p.ended) return;
    if (p.pump->hidden()) {  // browsers stop the frames of hidden pages; a late one draws nothing
        p.stats.Pause();
        return;
    }
    double begin = p.clock.Now();
    p.session.BeforeFrame();
    p.engine->RunFrame();
    p.session.AfterFrame();
    DeveloperKeys::Handle(p.options.dev);
    p.stats.Add(begin, p.clock.Now() - begin);
    if (p.session.done() || p.engine->quitRequested()) {
        p.ended = true;
        p.engine->Quit();
        std::cout << "scene " << SceneManager::ActiveSceneName() << " in the browser: " << p.stats.Summary()
                  << std::endl;
        emscripten_cancel_main_loop();
    }
}

// Runs once the saved data is loaded: everything that reads preferences comes after it.
void Start() {
    WebPlayer& p = ThePlayer();
    std::string error;
    p.canvas = Canvas::Create("#canvas", error);
    if (!p.canvas) return Fail(error);
    p.engine = std::make_unique<Engine>(std::make_unique<SteadyClock>());
    InstallProgramServices(*p.engine, p.options);
    // The browser lets the sound start at the first tap or key.
    if (OpenAlAudioBackend* sound = InstallDesktopAudio())
        p.engine->onPause.Add([sound](bool paused) { sound->SetDevicePaused(paused); });
    std::unique_ptr<WebRenderSystem> renderer = WebRenderSystem::Create(*p.canvas, error);
    if (!renderer) return Fail(error);
    const WebRenderSystem* render = p.engine->AddSystem(std::move(renderer));
    p.pump = std::make_unique<WebEventPump>(*p.canvas, *p.engine);
    if (!StartKitAndFirstScene(p.options)) return Fail("the game cannot start (see the log)");
    if (!p.session.Open(p.options, error)) return Fail(error);
    p.session.StartLevel(p.options);
    TestHooks::Watch(&p.stats, p.canvas.get(), render);
    emscripten_set_main_loop(Frame, 0, false);
}

}  // namespace

int main(int argc, char** argv) {
    WebPlayer& p = ThePlayer();
    std::string error;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), p.options, error)) {
        Fail(error);
        return 2;
    }
    if (!p.options.trace.empty() && !Trace::Open(p.options.trace)) return 1;
    Random::Seed(p.options.seed ? *p.options.seed
                                : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    WebStorage::Load(&Start);
    return 0;
}
