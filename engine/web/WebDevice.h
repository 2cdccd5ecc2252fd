#pragma once
// The machine as the browser describes it: its user agent, platform, logical processors and
// rounded memory. The unique identifier is made once per browser profile and kept in the
// data folder (IndexedDB).
#include "engine/platform/Device.h"

#include <filesystem>

namespace wisp {

class WebDevice : public Device {
public:
    explicit WebDevice(const std::filesystem::path& dataFolder);
};

}  // namespace wisp
