#include "engine/web/WebPlatform.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/DesktopAdvertisingId.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/web/FetchHttp.h"
#include "engine/web/WebApplication.h"
#include "engine/web/WebDevice.h"
#include "engine/web/WebStorage.h"

namespace wisp {

void InstallWebPlatform(const ApplicationOptions& options) {
    DataFolder::SetOverride(WebStorage::kFolder);
    PreferenceStore::SetCommitListener(&WebStorage::Flush);
    Application::Install(std::make_unique<WebApplication>(options));
    Device::Install(std::make_unique<WebDevice>(DataFolder::Path()));
    Http::Install(std::make_unique<FetchHttp>());
    // Made once per browser profile and kept with the other data, as the desktop keeps its own.
    AdvertisingId::Install(std::make_unique<DesktopAdvertisingId>(DataFolder::Path()));
    // The identifiers just made are kept too.
    WebStorage::Flush();
}

}  // namespace wisp
