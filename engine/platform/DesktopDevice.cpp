/*
 * Gathers the machine's facts in the constructor from Linux system files, uname and sysconf. Small
 * text helpers pick a single field out of a file's text, and a source that can't be read turns
 * into an empty string or zero rather than an error. The constructor tests some of those results
 * to choose a fallback. The static parsers take text instead of a path, so they can run on sample
 * input.
 */
#include "engine/platform/DesktopDevice.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/InstallIdentifier.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace wisp {
namespace {

// A file that cannot be opened gives an empty string, which the parsers below turn into "" or 0.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string_view Trim(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// The value of the first "key : value" line whose key is `key`, trimmed; empty when absent.
std::string_view Field(std::string_view text, std::string_view key) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Cuts the line off the front of the text; a last line without a newline leaves the text
        // empty and ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        size_t colon = line.find(':');
        // The whole trimmed key must match, so the tabs /proc/cpuinfo puts before the colon don't
        // matter, while a longer key that merely starts the same is passed over.
        if (colon != std::string_view::npos && Trim(line.substr(0, colon)) == key) return Trim(line.substr(colon + 1));
    }
    return {};
}

// Parsing stops at the first character that cannot belong to the number, so "16310000 kB" gives
// 16310000. Text without a leading number leaves 0.
double Number(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string Model() {
    std::string name(Trim(ReadFile("/sys/class/dmi/id/product_name")));
    return name.empty() ? "Desktop" : name;
}

std::string OperatingSystem() {
    utsname name{};
    std::string text = ::uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : "Linux";
    std::string release = ReadFile("/etc/os-release");
    // The stream keeps its own copy of the text, so the same string can serve as the line buffer.
    for (std::istringstream lines(release); std::getline(lines, release);)
        if (release.rfind("PRETTY_NAME=", 0) == 0) {
            // 12 is the length of "PRETTY_NAME=".
            std::string pretty = release.substr(12);
            if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"')
                pretty = pretty.substr(1, pretty.size() - 2);
            if (!pretty.empty()) text += " (" + pretty + ")";
        }
    return text;
}

std::string Machine() {
    utsname name{};
    return ::uname(&name) == 0 ? name.machine : "";
}

} // namespace

int DesktopDevice::MemoryMBFromMeminfo(std::string_view meminfo) {
    // "MemTotal:       16310000 kB"
    return int(Number(Field(meminfo, "MemTotal")) / 1024);
}

int DesktopDevice::FrequencyMHzFromCpuinfo(std::string_view cpuinfo) {
    // Rounding turns a reading such as 2399.998 into 2400.
    return int(std::lround(Number(Field(cpuinfo, "cpu MHz"))));
}

std::string DesktopDevice::ProcessorTypeFromCpuinfo(std::string_view cpuinfo) {
    for (std::string_view key : {"model name", "Hardware", "Processor"})
        if (std::string_view value = Field(cpuinfo, key); !value.empty()) return std::string(value);
    return "";
}

DesktopDevice::DesktopDevice(const std::filesystem::path& dataFolder) : Device({}, {}) {
    std::filesystem::path folder = dataFolder.empty() ? DataFolder::Path() : dataFolder;
    std::string cpuinfo = ReadFile("/proc/cpuinfo");
    _info.uniqueIdentifier = InstallIdentifier::LoadOrCreate(folder / "device-id");
    _info.model = Model();
    _info.operatingSystem = OperatingSystem();
    _info.memoryMB = MemoryMBFromMeminfo(ReadFile("/proc/meminfo"));
    // sysconf returns -1 on failure, so the count is held at 1 or more.
    _info.processorCount = int(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
    _info.processorFrequencyMHz = FrequencyMHzFromCpuinfo(cpuinfo);
    if (_info.processorFrequencyMHz == 0) // kHz, where the kernel has a frequency driver
        _info.processorFrequencyMHz =
            int(Number(Trim(ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"))) / 1000);
    _info.processorType = ProcessorTypeFromCpuinfo(cpuinfo);
    if (_info.processorType.empty()) _info.processorType = Machine();
}

} // namespace wisp
