/*
 * Fills the device's description once, at construction, from what the browser tells. Texts cross
 * from JavaScript as malloc copies that Fact takes over and frees, while numbers are returned
 * directly. A fact the browser withholds arrives as empty text or 0.
 */
#include "engine/web/WebDevice.h"

#include "engine/platform/InstallIdentifier.h"
#include "engine/web/BrowserText.h"

#include <emscripten/emscripten.h>

namespace wisp {
namespace {

// clang-format off
// What the page knows by name: "model" and "os" (the user agent's platform data, where it
// gives any) and "agent".
EM_JS(char*, BrowserFact, (const char* name), {
    const key = UTF8ToString(name);
    const data = navigator.userAgentData;
    let value = "";
    if (key === "model") value = (data && data.mobile ? "Mobile " : "") + ((data && data.platform) || navigator.platform || "");
    if (key === "os") value = (data && data.platform) || navigator.platform || "";
    if (key === "agent") value = navigator.userAgent || "";
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});

// deviceMemory is in gigabytes, so 0.5 becomes 512 and 8 becomes 8192.
EM_JS(int, BrowserNumber, (const char* name), {
    const key = UTF8ToString(name);
    if (key === "processors") return navigator.hardwareConcurrency || 0;
    if (key === "memoryMB") return Math.round((navigator.deviceMemory || 0) * 1024);
    return 0;
});
// clang-format on

std::string Fact(const char* name) { return TakeBrowserText(BrowserFact(name)); }

}  // namespace

WebDevice::WebDevice(const std::filesystem::path& dataFolder) : Device({}, {}) {
    // The identifier is kept under dataFolder, so that folder's stored content must be loaded
    // before this constructor runs.
    _info.uniqueIdentifier = InstallIdentifier::LoadOrCreate(dataFolder / "device-id");
    _info.model = Fact("model");
    // Reached when the browser names no platform and does not call itself mobile; otherwise the
    // model reads like "Linux" or "Mobile Android".
    if (_info.model.empty()) _info.model = "Browser";
    _info.operatingSystem = Fact("os");
    _info.memoryMB = BrowserNumber("memoryMB");
    _info.processorCount = BrowserNumber("processors");
    _info.processorFrequencyMHz = 0;  // browsers do not tell
    _info.processorType = "wasm32 (" + Fact("agent") + ")";
}

}  // namespace wisp
