// The browser's platform services, for the web program.
#include "ProgramStart.h"

#include "engine/web/WebPlatform.h"

void InstallPlatformServices(const wisp::ApplicationOptions& options) { wisp::InstallWebPlatform(options); }
