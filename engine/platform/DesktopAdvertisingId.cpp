/*
 * Answers lookups with an identifier kept in a file, always with tracking enabled and no error.
 */
#include "engine/platform/DesktopAdvertisingId.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/InstallIdentifier.h"

namespace wisp {

// DataFolder::Path() runs only for an empty argument.
DesktopAdvertisingId::DesktopAdvertisingId(std::filesystem::path dataFolder)
    : _file((dataFolder.empty() ? DataFolder::Path() : dataFolder) / "advertising-id") {}

AdvertisingIdAnswer DesktopAdvertisingId::Lookup() { return {InstallIdentifier::LoadOrCreate(_file), true, ""}; }

} // namespace wisp
