/*
 * Does the type-independent work behind the templated loaders: it finds JSON text assets, reports
 * load counts under a readable type name and clears the asset cache.
 */
#include "kit/core/AResourcesManager.h"

#include <cxxabi.h>

#include <cstdlib>

namespace ks {
namespace {
// "wisp::AudioClip" -> "AudioClip".
std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free once copied; on
    // failure it is null, which free accepts.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
} // namespace

void AResourcesManager::UnloadUnusedAssets() { wisp::Resources::ClearCache(); }

void AResourcesManager::DebugLog(std::string_view message) {
    if (logResourceLoads) wisp::Log::Info("[Vantor - Ressource Loader] " + std::string(message));
}

std::shared_ptr<wisp::TextAsset> AResourcesManager::FindText(const std::string& file) {
    std::string error;
    std::shared_ptr<wisp::TextAsset> text;
    // Load runs only for a path that resolves; whichever step fails, the pointer stays null and
    // the error below is logged.
    if (!wisp::Resources::Resolve(typeid(wisp::TextAsset), file, error).empty())
        text = wisp::Resources::Load<wisp::TextAsset>(file);
    if (!text) wisp::Log::Error("[JSON]: " + file + " not found !");
    return text;
}

void AResourcesManager::LogCount(const std::string& path, size_t count, const std::type_info& type) {
    DebugLog("[" + path + "] : " + std::to_string(count) + " " + ShortTypeName(type) + " load !");
}

} // namespace ks
