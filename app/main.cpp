// wisprun: the desktop and headless program.
#include "DesktopPlayer.h"
#include "Options.h"
#include "ProgramStart.h"

#include "engine/content/ContentChecker.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/run/Trace.h"

#include <chrono>
#include <cstdio>
#include <iostream>

using namespace wisp;

namespace {

int CheckContent() {
    ContentErrors errors = ContentChecker::CheckFolder(Resources::Root());
    for (const ContentError& e : errors) std::cerr << e.ToString() << "\n";
    if (errors.empty()) {
        std::cout << "content is whole: " << Resources::Root().string() << "\n";
        return 0;
    }
    std::cerr << errors.size() << " problem(s) in content\n";
    return 1;
}

size_t CountEntities(const std::vector<Entity*>& entities) {
    size_t n = entities.size();
    for (Entity* e : entities) n += CountEntities(e->children());
    return n;
}

int RunHeadless(const Options& o) {
    Engine engine;
    InstallProgramServices(engine, o);
    if (!StartKitAndFirstScene(o)) {
        engine.Quit();
        return 1;
    }
    int frames = o.frames.value_or(0);
    if (o.seconds) frames = int(*o.seconds * 60.0 + 0.5);
    if (!o.frames && !o.seconds) frames = 600;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Step(1.0 / 60.0);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "scene " << SceneManager::ActiveSceneName() << ": " << CountEntities(engine.roots()) << " entities, "
              << frames << " frames, " << engine.time().time << " s of game time, " << wall * 1000.0 << " ms wall ("
              << (frames ? wall * 1e6 / frames : 0) << " us per frame)\n";
    engine.Quit();
    return 0;
}

}  // namespace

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
    if (options.checkContent) return CheckContent();

    if (!options.dataDir.empty()) DataFolder::SetOverride(options.dataDir);
    Log::SetFile((DataFolder::Path() / "wisprun.log").string());
    if (!options.trace.empty() && !Trace::Open(options.trace)) return 1;
    Random::Seed(options.seed ? *options.seed : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (!options.headless) {
        std::string reason;
        if (DesktopPlayer::Available(reason)) {
            if (std::optional<int> status = DesktopPlayer::Run(options)) return *status;
            reason = "the window could not be opened";
        }
        if (!options.screenshot.empty()) {
            std::cerr << "wisprun: --screenshot needs a window: " << reason << "\n";
            return 1;
        }
        std::cout << "wisprun: " << reason << "; running headless\n";
    }
    return RunHeadless(options);
}
