#pragma once
// Installs the desktop implementations of the platform services into the running engine:
// the real application, device, network and advertising identifier. The program installs them
// in windowed and headless runs alike; tests keep the recording defaults, which never touch the
// network or start programs.
#include "engine/platform/Application.h"

namespace wisp {

void InstallDesktopPlatform(const ApplicationOptions& options);

} // namespace wisp
