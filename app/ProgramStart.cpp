/*
 * Holds the startup steps shared by the runs of the program. InstallProgramServices comes first,
 * once an engine exists; StartKitAndFirstScene follows when the caller's screen or renderer is
 * ready. Failures are printed here, so callers only need to stop.
 */
#include "ProgramStart.h"

#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Preferences.h"
#include "game/trace/KitEventTrace.h"
#include "kit/core/KSConfig.h"
#include "kit/core/KSManager.h"

#include <iostream>

using namespace wisp;

void InstallProgramServices(Engine& engine, const Options& o) {
    engine.onQuit.Add([] { Preferences::OnQuit(); });
    // The program speaks to the real network and system even without a window; only tests
    // keep the recording doubles.
    ApplicationOptions app;
    app.developerBuild = o.dev;
    InstallPlatformServices(app);
}

bool StartKitAndFirstScene(const Options& o) {
    // The address is replaced before the hub starts, so the kit already finds it during its
    // startup.
    if (!o.apiBase.empty()) KSConfig::OverrideApiBase(o.apiBase);
    KSBootstrapper::ExecuteKSManager();
    if (!KSManager::instance) {
        std::cerr
            << "cannot start the publisher kit: its hub template \"KSManager\" is broken (see the errors above)\n";
        return false;
    }
    // Attached before the scene loads, so kit events raised during loading can be traced.
    KitEventTrace::Attach(*KSManager::instance);
    if (!SceneManager::LoadScene(o.scene)) {
        std::cerr << "cannot load the scene '" << o.scene << "'\n";
        return false;
    }
    return true;
}
