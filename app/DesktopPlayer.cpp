/*
 * Opens a window, builds the engine around it and runs frames until a limit, the session or the
 * pump ends the loop. Setup order matters: the renderer needs the window, the scene is loaded once
 * the renderer is in the engine, and the session sets its level after that. A pass with the window
 * on screen pumps events, runs one frame between the session's two hooks, handles developer keys
 * and swaps. An empty result means the window or renderer could not be made; later failures give
 * status 1.
 */
#include "DesktopPlayer.h"
#include "DeveloperKeys.h"
#include "ProgramStart.h"
#include "SessionDriver.h"

#include "engine/content/Template.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/desktop/DesktopAudio.h"
#include "engine/desktop/DesktopRenderSystem.h"
#include "engine/desktop/EventPump.h"
#include "engine/desktop/FrameStats.h"
#include "engine/desktop/GamepadHaptics.h"
#include "engine/desktop/Screenshot.h"
#include "engine/desktop/Window.h"
#include "engine/log/Log.h"

#include <chrono>
#include <iostream>
#include <thread>

using namespace wisp;

bool DesktopPlayer::Available(std::string& reason) { return Window::DisplayAvailable(reason); }

std::optional<int> DesktopPlayer::Run(const Options& o) {
    std::string error;
    // Declared first so the GPU context outlives the engine's render system.
    std::unique_ptr<Window> window = Window::Create(WindowOptions{}, error);
    if (!window) {
        std::cerr << "wisprun: " << error << "\n";
        return std::nullopt;
    }
    Engine engine(std::make_unique<SteadyClock>());
    InstallProgramServices(engine, o);
    auto* haptics = static_cast<GamepadHaptics*>(&Haptics::Install(std::make_unique<GamepadHaptics>()));
    OpenAlAudioBackend* sound = InstallDesktopAudio();
    if (sound) engine.onPause.Add([sound](bool paused) { sound->SetDevicePaused(paused); });

    std::unique_ptr<DesktopRenderSystem> renderer = DesktopRenderSystem::Create(*window, error);
    if (!renderer) {
        std::cerr << "wisprun: " << error << "\n";
        return std::nullopt;
    }
    FrameStats stats;
    renderer->SetFrameStats(&stats);
    EventPump pump(*window);
    pump.SetHaptics(haptics);
    pump.SetDeveloperOverlay(renderer->developerOverlay());
    engine.AddSystem(std::move(renderer));

    // From here on a failure returns 1 rather than an empty result, so the caller exits instead of
    // trying again headless.
    if (!StartKitAndFirstScene(o)) {
        engine.Quit();
        return 1;
    }
    SessionDriver session;
    if (!session.Open(o, error)) {
        std::cerr << "wisprun: " << error << "\n";
        engine.Quit();
        return 1;
    }
    session.StartLevel(o);

    const bool screenshot = !o.screenshot.empty();
    std::optional<int> frameLimit = o.frames;
    // A screenshot needs a last frame to capture, so without --frames the loop is limited to 30.
    if (screenshot && !frameLimit) frameLimit = 30;
    const SteadyClock clock;
    const double period = window->refreshPeriod();
    const double startedAt = clock.Now();
    int frames = 0;
    int status = 0;
    while (!frameLimit || frames < *frameLimit) {
        double begin = clock.Now();
        if (o.seconds && begin - startedAt >= *o.seconds) break;
        if (session.done()) break;
        // Events are pumped before the off-screen test, so a hidden window can still be closed or
        // notice its return. Hidden passes do not count towards the frame limit, though --seconds
        // keeps running.
        if (!pump.Pump(engine)) break;
        if (pump.offScreen() && !screenshot) {  // nothing to show: wait for the window to come back
            stats.Pause();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        session.BeforeFrame();
        engine.RunFrame();
        session.AfterFrame();
        DeveloperKeys::Handle(o.dev);
        ++frames;
        if (screenshot && frames == *frameLimit) {
            int w = 0, h = 0;
            window->DrawableSize(w, h);
            if (Screenshot::Capture(w, h, o.screenshot, error)) {
                std::cout << "screenshot " << o.screenshot << " (" << w << " x " << h << ")\n";
            } else {
                std::cerr << "wisprun: " << error << "\n";
                status = 1;
            }
        }
        window->Swap();
        // Read after Swap, so a wait for vsync counts as part of the frame. At 60 Hz the target is
        // 0.97 * 16.67 = 16.17 ms: a frame that took 5 ms sleeps about 11.17 ms more, while one
        // held by vsync for 16.67 ms does not sleep.
        double end = clock.Now();
        stats.Add(begin, end - begin);
        // Without a working vsync (virtual displays), hold the pace of the display.
        if (end - begin < period * 0.97)
            std::this_thread::sleep_for(std::chrono::duration<double>(period * 0.97 - (end - begin)));
    }
    engine.Quit();
    std::cout << "scene " << SceneManager::ActiveSceneName() << " in a window: " << stats.Summary() << "\n";
    return status;
}
