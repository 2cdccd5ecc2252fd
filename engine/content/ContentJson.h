#pragma once
// Reading content JSON without letting a broken file take the program down: documents nested
// deeper than kMaxJsonDepth are refused (everything that walks a document recursively, the JSON
// library's own writer included, stays within its stack), numbers a double cannot hold are
// refused, and every problem is placed at its line and column.
#include "engine/content/ContentError.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>

namespace wisp {

// Objects and arrays inside one another; the shipped content needs a few dozen levels.
constexpr int kMaxJsonDepth = 256;

// Parses `text`; on failure returns false with `location` ("line 3, column 5") and `message`.
bool ParseContentJson(const std::string& text, nlohmann::json& out, std::string& location, std::string& message);

// Reads and parses a content file; on failure appends an error naming the file and the place.
bool ReadContentJson(const std::filesystem::path& file, nlohmann::json& out, ContentErrors& errors);
// The same for loaders that report a single text ("<file> at line 3, column 5: ...").
bool ReadContentJson(const std::filesystem::path& file, nlohmann::json& out, std::string& error);

}  // namespace wisp
