#include "engine/content/ContentChecker.h"

#include "engine/content/Resources.h"
#include "engine/content/Template.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace wisp {
namespace fs = std::filesystem;

namespace {
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
// Every JSON file must at least parse, whatever reads it.
bool JsonParses(const fs::path& file, ContentErrors& errors) {
    std::ifstream in(file, std::ios::binary);
    try {
        nlohmann::json parsed = nlohmann::json::parse(in);
        (void)parsed;
    } catch (const nlohmann::json::parse_error& e) {
        errors.push_back({file.string(), "byte " + std::to_string(e.byte), std::string("invalid JSON: ") + e.what()});
        return false;
    }
    return true;
}

std::vector<ContentChecker::SceneRule>& SceneRules() {
    static std::vector<ContentChecker::SceneRule> rules;
    return rules;
}
}  // namespace

void ContentChecker::AddSceneRule(SceneRule rule) { SceneRules().push_back(std::move(rule)); }

std::vector<std::string> ContentChecker::CheckScene(const Scene& scene) {
    std::vector<std::string> problems;
    for (const SceneRule& rule : SceneRules())
        for (std::string& p : rule(scene)) problems.push_back(std::move(p));
    return problems;
}

ContentErrors ContentChecker::CheckFolder(const fs::path& root) {
    ContentErrors errors;
    fs::path previousRoot = Resources::Root();
    Resources::SetRoot(root);
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink()) {
            fs::path target = fs::weakly_canonical(it->path(), ec);
            fs::path base = fs::weakly_canonical(root, ec);
            if (std::mismatch(base.begin(), base.end(), target.begin(), target.end()).first != base.end())
                errors.push_back({it->path().string(), "", "link points outside the content folder"});
            continue;
        }
        if (it->is_regular_file()) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string name = file.filename().string();
        if (EndsWith(name, ".template.json")) {
            Template::FromFile(file, errors);
        } else if (EndsWith(name, ".scene.json")) {
            if (auto scene = Scene::FromFile(file, errors))
                for (std::string& problem : CheckScene(*scene)) errors.push_back({file.string(), "", problem});
        } else {
            std::type_index type = typeid(void);
            std::string ext;
            if (!Resources::KindOfFile(name, type, ext)) continue;
            if (EndsWith(name, ".json") && !JsonParses(file, errors)) continue;
            std::string rel = fs::relative(file, root).generic_string();
            std::string error;
            if (!Resources::Load(type, rel.substr(0, rel.size() - ext.size()), &error))
                errors.push_back({file.string(), "", error});
        }
    }
    Resources::SetRoot(previousRoot);
    return errors;
}

}  // namespace wisp
