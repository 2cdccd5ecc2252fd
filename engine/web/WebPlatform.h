#pragma once
// Installs the browser's implementations of the platform services into the running engine:
// the application, the device, HTTP through fetch and the advertising identifier, with the
// data folder in IndexedDB (WebStorage, loaded before) and preferences flushed there after
// every write.
#include "engine/platform/Application.h"

namespace wisp {

void InstallWebPlatform(const ApplicationOptions& options);

}  // namespace wisp
