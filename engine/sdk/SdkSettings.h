#pragma once
// Settings files of the SDK stand-ins, read from content/settings/<name>.json.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace wisp {

// The parsed file; empty (with an error in the log) when it is missing or not valid JSON.
std::optional<nlohmann::json> LoadSdkSettings(const std::string& name);

} // namespace wisp
