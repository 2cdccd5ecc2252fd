#pragma once
// Loads every asset file under a content folder and reports what is broken.
#include "engine/content/ContentError.h"

#include <filesystem>

namespace wisp {

class ContentChecker {
public:
    static ContentErrors CheckFolder(const std::filesystem::path& root);
};

} // namespace wisp
