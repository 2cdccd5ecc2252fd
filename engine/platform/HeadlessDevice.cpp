/*
 * Supplies the headless device as the default and the fixed facts it starts with.
 */
#include "engine/platform/HeadlessDevice.h"

namespace wisp {

std::unique_ptr<Device> Device::CreateDefault() { return std::make_unique<HeadlessDevice>(); }

// Constants rather than readings of the host, so runs on different machines report the same
// device.
DeviceInfo HeadlessDevice::Defaults() {
    DeviceInfo info;
    info.uniqueIdentifier = "00000000-0000-4000-8000-000000000000";
    info.model = "Headless";
    info.operatingSystem = "Headless";
    info.memoryMB = 4096;
    info.processorCount = 4;
    info.processorFrequencyMHz = 2000;
    info.processorType = "Virtual processor";
    return info;
}

} // namespace wisp
