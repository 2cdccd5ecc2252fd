// wisprun: the desktop and headless program.
#include "DesktopPlayer.h"
#include "Options.h"
#include "ProgramStart.h"
#include "SessionDriver.h"

#include "engine/content/ContentChecker.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/desktop/PhoneScreen.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "game/run/Trace.h"

#include <chrono>
#include <cstdio>
#include <iostream>

using namespace wisp;

namespace {

int CheckContent() {
    // Loaders log what they reject; the report below already lists each problem once.
    Log::SetStderr(false);
    ContentErrors errors = ContentChecker::CheckFolder(Resources::Root());
    Log::SetStderr(true);
    for (const ContentError& e : errors) std::cerr << e.ToString() << "\n";
    if (errors.empty()) {
        std::cout << "content is whole: " << Resources::Root().string() << "\n";
        return 0;
    }
    std::cerr << errors.size() << " problem(s) in content\n";
    return 1;
}

// Counts the given entities and their descendants by recursion: one root with two childless
// children gives 1 + 2 = 3.
size_t CountEntities(const std::vector<Entity*>& entities) {
    size_t n = entities.size();
    for (Entity* e : entities) n += CountEntities(e->children());
    return n;
}

// Steps the engine by a fixed 1/60 s as fast as the machine allows, so game time depends on the
// number of frames and not on the wall clock.
int RunHeadless(const Options& o) {
    Engine engine;
    InstallProgramServices(engine, o);
    // The phone a window would show: the UI lays out and the pointer moves on its pixels.
    Device::Get().SetScreenSize(PhoneScreen::kWidth, PhoneScreen::kHeight);
    if (!StartKitAndFirstScene(o)) {
        engine.Quit();
        return 1;
    }
    // After the engine, so the recording ends (and is closed) before the engine goes.
    SessionDriver session;
    std::string error;
    if (!session.Open(o, error)) {
        std::cerr << "wisprun: " << error << "\n";
        engine.Quit();
        return 1;
    }
    session.StartLevel(o);
    std::optional<int> frames = o.frames;
    // --seconds overrides --frames. Adding 0.5 rounds to the nearest frame: 0.33 s is 19.8 frames
    // and becomes 20.
    if (o.seconds) frames = int(*o.seconds * 60.0 + 0.5);
    // Without any limit the run would have no planned end, so it gets 600 frames, 10 s of game
    // time. A level count or a replay ends the run through the session instead.
    if (!frames && !o.levels && o.replay.empty()) frames = 600;
    // Timing starts after the scene has loaded, so the figures below cover only the frame loop.
    auto start = std::chrono::steady_clock::now();
    int ran = 0;
    while ((!frames || ran < *frames) && !session.done() && !engine.quitRequested()) {
        session.BeforeFrame();
        engine.Step(1.0 / 60.0);
        session.AfterFrame();
        ++ran;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double gameTime = engine.time().unscaledTime;
    // The summary is printed before Quit, while the scene and its entities are still there to
    // report. The two conditions avoid dividing by zero when no frame ran.
    std::cout << "scene " << SceneManager::ActiveSceneName() << ": " << CountEntities(engine.roots()) << " entities, "
              << ran << " frames, " << gameTime << " s of game time, " << wall * 1000.0 << " ms wall ("
              << (ran ? wall * 1e6 / ran : 0) << " us per frame, " << (wall > 0 ? gameTime / wall : 0)
              << " x real time)\n";
    engine.Quit();
    return 0;
}

}  // namespace

// Exit status 2 means bad options and 1 a run that failed.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "wisprun: " << error << "\n\n" << UsageText();
        return 2;
    }
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << "wisprun " << WISP_VERSION << "\n";
        return 0;
    }
    // Returns before the data folder and log file are set up, as the content check needs neither.
    if (options.checkContent) return CheckContent();

    // The override has to be in place before the next line asks for the folder, or the log would
    // go to the default one.
    if (!options.dataDir.empty()) DataFolder::SetOverride(options.dataDir);
    Log::SetFile((DataFolder::Path() / "wisprun.log").string());
    if (!options.trace.empty() && !Trace::Open(options.trace)) return 1;
    // Without --seed the clock's tick count, cut to 32 bits, is used. The optional keeps "--seed
    // 0" distinct from no seed.
    Random::Seed(options.seed ? *options.seed : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (!options.headless) {
        std::string reason;
        if (DesktopPlayer::Available(reason)) {
            // Tests whether there is a status, not its value, so a successful 0 also ends the
            // program here. An empty result falls through to the headless run.
            if (std::optional<int> status = DesktopPlayer::Run(options)) return *status;
            reason = "the window could not be opened";
        }
        // A headless run cannot draw the picture, so a screenshot request fails here instead of
        // falling back.
        if (!options.screenshot.empty()) {
            std::cerr << "wisprun: --screenshot needs a window: " << reason << "\n";
            return 1;
        }
        std::cout << "wisprun: " << reason << "; running headless\n";
    }
    return RunHeadless(options);
}
