// The browser's platform services for the web program.
#include "ProgramStart.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/web/WebPlatform.h"

using namespace wisp;

void InstallProgramServices(Engine& engine, const Options& o) {
    engine.onQuit.Add([] { Preferences::OnQuit(); });
    ApplicationOptions app;
    app.developerBuild = o.dev;
    InstallWebPlatform(app);
}
