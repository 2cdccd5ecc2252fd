#pragma once
// Desktops have no advertising identifier: a random one is made per install and kept in
// the data folder, with tracking enabled.
#include "engine/platform/AdvertisingId.h"

#include <filesystem>

namespace wisp {

class DesktopAdvertisingId : public AdvertisingId {
public:
    // Kept in `dataFolder`/advertising-id (the program's data folder by default).
    explicit DesktopAdvertisingId(std::filesystem::path dataFolder = {});

protected:
    AdvertisingIdAnswer Lookup() override;

private:
    std::filesystem::path _file;
};

} // namespace wisp
