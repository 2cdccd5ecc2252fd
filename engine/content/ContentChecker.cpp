/*
 * Walks a content folder, loads each recognised file by its kind and gathers the problems of all
 * of them in one list instead of stopping at the first. Checks and rules are added beforehand to
 * process-wide lists; CheckFolder then runs document checks on plain JSON files, rules on the
 * scenes and templates it built, and folder checks last. The root of Resources is switched to the
 * folder for the run and put back at the end.
 */
#include "engine/content/ContentChecker.h"

#include "engine/content/ContentJson.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace wisp {
namespace fs = std::filesystem;

namespace {

struct Checks {
    std::vector<std::pair<std::string, ContentChecker::DocumentCheck>> documents;
    std::vector<ContentChecker::FolderCheck> folders;
};

// A function-local static, so a check added while another source file's statics are initialised
// finds the lists already constructed.
Checks& C() {
    static Checks checks;
    return checks;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "dir/*.json" matches a .json file directly in dir; anything else matches itself.
bool Matches(const std::string& pattern, const std::string& relative) {
    size_t star = pattern.find("/*");
    if (star == std::string::npos) return pattern == relative;
    std::string folder = pattern.substr(0, star + 1), suffix = pattern.substr(star + 2);
    return relative.rfind(folder, 0) == 0 && relative.find('/', folder.size()) == std::string::npos &&
           EndsWith(relative, suffix) && relative.size() > folder.size() + suffix.size();
}

// A JSON file no loader reads as an asset (settings, tables): it must parse, and pass the
// checks of the layer that reads it.
void CheckDocument(const fs::path& file, const std::string& relative, ContentErrors& errors) {
    nlohmann::json document;
    if (!ReadContentJson(file, document, errors)) return;
    for (const auto& [pattern, check] : C().documents) {
        if (!Matches(pattern, relative)) continue;
        // Each check fills a list of its own, so the file name is set on its problems alone.
        ContentErrors problems;
        check(document, problems);
        for (ContentError& p : problems) {
            p.file = file.string();
            errors.push_back(std::move(p));
        }
    }
}

// Loader errors are lines of "<file> at <place>: <problem>" (or bare problems); one error each.
void AddLoadErrors(const fs::path& file, const std::string& text, ContentErrors& errors) {
    const std::string path = file.string();
    size_t start = 0;
    // For a last line without a newline, end is the text's size and start becomes one more, which
    // ends the loop.
    while (start <= text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        // A line that does not begin with this file's path stays whole as the message, with no
        // location.
        ContentError e{path, "", line};
        if (line.rfind(path, 0) == 0) {
            std::string rest = line.substr(path.size());
            if (rest.rfind(" at ", 0) == 0 && rest.find(": ") != std::string::npos) {
                e.location = rest.substr(4, rest.find(": ") - 4);
                e.message = rest.substr(rest.find(": ") + 2);
            } else if (rest.rfind(": ", 0) == 0) {
                e.message = rest.substr(2);
            }
        }
        errors.push_back(std::move(e));
    }
}

std::vector<ContentChecker::SceneRule>& SceneRules() {
    static std::vector<ContentChecker::SceneRule> rules;
    return rules;
}

std::vector<ContentChecker::TemplateRule>& TemplateRules() {
    static std::vector<ContentChecker::TemplateRule> rules;
    return rules;
}

// Every rule's problems, in the order the rules were added.
template <class Rule, class Subject>
std::vector<std::string> Apply(const std::vector<Rule>& rules, const Subject& subject) {
    std::vector<std::string> problems;
    for (const Rule& rule : rules)
        for (std::string& p : rule(subject)) problems.push_back(std::move(p));
    return problems;
}

}  // namespace

void ContentChecker::AddDocumentCheck(std::string pattern, DocumentCheck check) {
    C().documents.emplace_back(std::move(pattern), std::move(check));
}

void ContentChecker::AddFolderCheck(FolderCheck check) { C().folders.push_back(std::move(check)); }

void ContentChecker::AddSceneRule(SceneRule rule) { SceneRules().push_back(std::move(rule)); }

std::vector<std::string> ContentChecker::CheckScene(const Scene& scene) { return Apply(SceneRules(), scene); }

void ContentChecker::AddTemplateRule(TemplateRule rule) { TemplateRules().push_back(std::move(rule)); }

std::vector<std::string> ContentChecker::CheckTemplate(const Entity& root) { return Apply(TemplateRules(), root); }

ContentErrors ContentChecker::CheckFolder(const fs::path& root) {
    ContentErrors errors;
    fs::path previousRoot = Resources::Root();
    Resources::SetRoot(root);
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Links are not loaded by this walk, only tested for where they point.
        if (it->is_symlink()) {
            fs::path target = fs::weakly_canonical(it->path(), ec);
            fs::path base = fs::weakly_canonical(root, ec);
            // Inside means that the whole base is a prefix of the target, compared by path
            // component and not by character: with the base /a/content, the target /a/content2/x
            // is reported.
            if (std::mismatch(base.begin(), base.end(), target.begin(), target.end()).first != base.end())
                errors.push_back({it->path().string(), "", "link points outside the content folder"});
            continue;
        }
        if (it->is_regular_file()) files.push_back(it->path());
    }
    // Directory iteration has no set order; sorting makes the report come out in the same order
    // each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string name = file.filename().string();
        std::string relative = fs::relative(file, root).generic_string();
        // type_index has no default constructor, so it starts as void until KindOfFile gives the
        // file's type.
        std::type_index type = typeid(void);
        std::string ext;
        if (EndsWith(name, ".template.json")) {
            if (auto t = Template::FromFile(file, errors))
                for (std::string& problem : CheckTemplate(t->root())) errors.push_back({file.string(), "", problem});
        } else if (EndsWith(name, ".scene.json")) {
            if (auto scene = Scene::FromFile(file, errors))
                for (std::string& problem : CheckScene(*scene)) errors.push_back({file.string(), "", problem});
        } else if (!Resources::KindOfFile(name, type, ext)) {
            continue;
        } else if (type == typeid(TextAsset)) {
            if (EndsWith(name, ".json")) CheckDocument(file, relative, errors);
        } else {
            // Loaded through the cache, so an asset used by many templates is read once.
            std::string error;
            auto asset = Resources::Load(type, relative.substr(0, relative.size() - ext.size()), &error);
            if (!asset) AddLoadErrors(file, error, errors);
            // Tested by the object's real type, because a file of another kind may also load as a
            // template. A failed load is null here, and the cast of null skips the rules.
            if (auto* t = dynamic_cast<const Template*>(asset.get()))
                for (std::string& problem : CheckTemplate(t->root())) errors.push_back({file.string(), "", problem});
        }
    }
    // These take no folder argument and find it through Resources, so they must run before the
    // root is restored.
    for (const FolderCheck& check : C().folders) check(errors);
    Resources::SetRoot(previousRoot);
    return errors;
}

}  // namespace wisp
