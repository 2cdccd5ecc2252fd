#pragma once
// The machine the desktop build runs on, read once from the system (/proc, /sys, uname);
// the unique identifier is made once per install and kept in the data folder.
#include "engine/platform/Device.h"

#include <filesystem>
#include <string_view>

namespace wisp {

class DesktopDevice : public Device {
public:
    // Keeps the identifier in `dataFolder`/device-id (the program's data folder by default).
    explicit DesktopDevice(const std::filesystem::path& dataFolder = {});

    // Readers of the system files, public for tests.
    // MemTotal of /proc/meminfo in MB; 0 when absent.
    static int MemoryMBFromMeminfo(std::string_view meminfo);
    // The first "cpu MHz" of /proc/cpuinfo, rounded; 0 when absent (most ARM kernels).
    static int FrequencyMHzFromCpuinfo(std::string_view cpuinfo);
    // "model name" (x86), else "Hardware" or "Processor" (ARM); "" when none.
    static std::string ProcessorTypeFromCpuinfo(std::string_view cpuinfo);
};

} // namespace wisp
