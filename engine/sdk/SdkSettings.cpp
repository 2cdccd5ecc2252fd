/*
 * Reads one SDK's settings file and gives its JSON object, or nothing, with the reason logged, so
 * that the caller can fall back to its built-in values.
 */
#include "engine/sdk/SdkSettings.h"

#include "engine/content/ContentJson.h"
#include "engine/content/Resources.h"
#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

namespace wisp {

std::optional<nlohmann::json> LoadSdkSettings(const std::string& name) {
    std::filesystem::path file = Resources::Root() / "settings" / (name + ".json");
    nlohmann::json json;
    std::string error;
    if (!ReadContentJson(file, json, error)) {
        Log::Error(error + "; using built-in settings");
        return std::nullopt;
    }
    // A file holding [1, 2] parses but has no named members to read.
    if (!json.is_object()) {
        Log::Error(file.string() + " is not a JSON object; using built-in settings");
        return std::nullopt;
    }
    return json;
}

}  // namespace wisp
