#pragma once
// Loads every asset file under a content folder and reports what is broken. Layers that read
// files of their own (settings, language tables, the kit's hub) add their checks, so a folder
// the checker passes is one every run can start from.
#include "engine/content/ContentError.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wisp {

class Entity;
class Scene;

class ContentChecker {
public:
    static ContentErrors CheckFolder(const std::filesystem::path& root);

    // Checks the parsed document of every JSON file whose path under the content folder
    // matches `pattern` ("settings/ads.json", or "I18n/*.json" for any file directly in a
    // folder); the check appends problems with their location, the checker names the file.
    using DocumentCheck = std::function<void(const nlohmann::json& document, ContentErrors& problems)>;
    static void AddDocumentCheck(std::string pattern, DocumentCheck check);

    // A check over the whole folder, run with Resources pointing at it (the kit's hub template).
    using FolderCheck = std::function<void(ContentErrors& errors)>;
    static void AddFolderCheck(FolderCheck check);

    // A rule over a whole scene, for what no single field can say (two fields in different
    // templates that must agree). Returns one message per problem.
    using SceneRule = std::function<std::vector<std::string>(const Scene&)>;
    static void AddSceneRule(SceneRule rule);
    static std::vector<std::string> CheckScene(const Scene& scene);

    // A rule over every template the checker builds, from template files or from loaders
    // that build templates (tracks): what a tree must hold that no single field can say.
    // Returns one message per problem, each naming the entity.
    using TemplateRule = std::function<std::vector<std::string>(const Entity& root)>;
    static void AddTemplateRule(TemplateRule rule);
    static std::vector<std::string> CheckTemplate(const Entity& root);
};

}  // namespace wisp
