#pragma once
// What every run of the program does around its engine, windowed or headless: the real
// platform services, preferences saved at quit, the publisher kit started before the first
// scene, then the scene itself.
#include "Options.h"

namespace wisp {
class Engine;
struct ApplicationOptions;
}  // namespace wisp

// Installs the platform services and connects the quit notification to the preferences.
void InstallProgramServices(wisp::Engine& engine, const Options& options);
// The platform's own services, from the one source its program is built with
// (ProgramServices.cpp on the desktop, web/WebProgramServices.cpp in the browser).
void InstallPlatformServices(const wisp::ApplicationOptions& options);
// Starts the kit hub (kept across scenes) and loads the first scene; false if it cannot load.
bool StartKitAndFirstScene(const Options& options);
