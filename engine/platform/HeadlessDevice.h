#pragma once
// A device with fixed, settable facts for headless runs and tests.
#include "engine/platform/Device.h"

namespace wisp {

class HeadlessDevice : public Device {
public:
    // A phone-shaped default; tests overwrite what they need through info().
    explicit HeadlessDevice(DeviceInfo info = Defaults(), ScreenSize screen = {540, 1170})
        : Device(std::move(info), screen) {}

    DeviceInfo& info() { return _info; }
    static DeviceInfo Defaults();
};

} // namespace wisp
