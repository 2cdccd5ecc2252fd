#include "engine/sdk/SdkSettings.h"

#include "engine/content/Resources.h"
#include "engine/log/Log.h"

#include <fstream>

namespace wisp {

std::optional<nlohmann::json> LoadSdkSettings(const std::string& name) {
    std::filesystem::path file = Resources::Root() / "settings" / (name + ".json");
    std::ifstream in(file);
    if (!in) {
        Log::Error("Cannot read " + file.string() + "; using built-in settings");
        return std::nullopt;
    }
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error(file.string() + " is not a JSON object; using built-in settings");
        return std::nullopt;
    }
    return json;
}

} // namespace wisp
