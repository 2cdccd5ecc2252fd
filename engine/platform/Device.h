#pragma once
// Facts about the machine the game runs on, as analytics reports them.
#include "engine/platform/Service.h"

#include <memory>
#include <string>

namespace wisp {

struct DeviceInfo {
    std::string uniqueIdentifier; // stable per machine and install
    std::string model;
    std::string operatingSystem;
    int memoryMB = 0;
    int processorCount = 0;
    int processorFrequencyMHz = 0;
    std::string processorType;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

class Device : public Service {
public:
    static Device& Get() { return ServiceSlot<Device>::Get(); }
    static Device& Install(std::unique_ptr<Device> device) { return ServiceSlot<Device>::Install(std::move(device)); }
    static std::unique_ptr<Device> CreateDefault(); // headless

    const std::string& uniqueIdentifier() const { return _info.uniqueIdentifier; }
    const std::string& model() const { return _info.model; }
    const std::string& operatingSystem() const { return _info.operatingSystem; }
    int memoryMB() const { return _info.memoryMB; }
    int processorCount() const { return _info.processorCount; }
    int processorFrequencyMHz() const { return _info.processorFrequencyMHz; }
    const std::string& processorType() const { return _info.processorType; }

    // In pixels; the desktop player sets it from its window.
    ScreenSize screenSize() const { return _screen; }
    void SetScreenSize(int width, int height) { _screen = {width, height}; }

protected:
    explicit Device(DeviceInfo info, ScreenSize screen) : _info(std::move(info)), _screen(screen) {}
    DeviceInfo _info;

private:
    ScreenSize _screen;
};

} // namespace wisp
