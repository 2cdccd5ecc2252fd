/*
 * Creates the desktop services and installs each through its interface. Only the application
 * receives the options; installing the device or HTTP service shuts down one already in its slot.
 */
#include "engine/platform/DesktopPlatform.h"

#include "engine/platform/CurlHttp.h"
#include "engine/platform/DesktopAdvertisingId.h"
#include "engine/platform/DesktopApplication.h"
#include "engine/platform/DesktopDevice.h"

namespace wisp {

void InstallDesktopPlatform(const ApplicationOptions& options) {
    Application::Install(std::make_unique<DesktopApplication>(options));
    Device::Install(std::make_unique<DesktopDevice>());
    Http::Install(std::make_unique<CurlHttp>());
    AdvertisingId::Install(std::make_unique<DesktopAdvertisingId>());
}

} // namespace wisp
