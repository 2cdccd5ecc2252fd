#pragma once
// Loads every asset file under a content folder and reports what is broken.
#include "engine/content/ContentError.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wisp {

class Scene;

class ContentChecker {
public:
    static ContentErrors CheckFolder(const std::filesystem::path& root);

    // A rule over a whole scene, for what no single field can say (two fields in different
    // templates that must agree). Returns one message per problem.
    using SceneRule = std::function<std::vector<std::string>(const Scene&)>;
    static void AddSceneRule(SceneRule rule);
    static std::vector<std::string> CheckScene(const Scene& scene);
};

}  // namespace wisp
