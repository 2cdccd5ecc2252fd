// The desktop's platform services, for windowed and headless runs.
#include "ProgramStart.h"

#include "engine/core/Engine.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/prefs/Preferences.h"

using namespace wisp;

void InstallProgramServices(Engine& engine, const Options& o) {
    engine.onQuit.Add([] { Preferences::OnQuit(); });
    // The program speaks to the real network and system even without a window; only tests
    // keep the recording doubles.
    ApplicationOptions app;
    app.developerBuild = o.dev;
    InstallDesktopPlatform(app);
}
