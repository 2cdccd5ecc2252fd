// The desktop's platform services, for windowed and headless runs.
#include "ProgramStart.h"

#include "engine/platform/DesktopPlatform.h"

void InstallPlatformServices(const wisp::ApplicationOptions& options) { wisp::InstallDesktopPlatform(options); }
