/*
 * Maps a resource path such as "Sounds/coin" to a file below the content folder, runs the loader
 * registered for the wanted type and extension, and keeps the result. Loaders, root, cache and
 * remembered failures share one state object, filled by registrations made during static
 * initialization. Load looks in the cache first, then in the failures, and only then has Resolve
 * pick a file. Loaders may call Load again for nested assets, so a depth counter tells outermost
 * loads from inner ones. LoadAll lists a folder but sends each match through Load, so both share
 * cached assets.
 */
#include "engine/content/Resources.h"

#include "engine/content/Reflection.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace wisp {
namespace fs = std::filesystem;

namespace {

struct LoaderEntry {
    std::type_index type;
    std::string extension;
    Resources::Loader loader;
};

struct State {
    fs::path root;
    std::vector<LoaderEntry> loaders;  // longest extension first
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
    // Files that exist but do not load, so a broken file used many times is read once. Only
    // failures of outermost loads are kept: one inside another may fail for its place in the
    // chain (templates nested too deep), not for what the file holds.
    std::map<std::pair<std::type_index, std::string>, std::string> failures;
    // Depth of loader calls in progress; it is back at 0 once the outermost loader has returned.
    int loading = 0;
};

State& S() {
    // Built on first use, so registrations from static initializers of other source files work
    // whatever order those run in.
    static State s;
    return s;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The strict > demands a name before the suffix: "coin.wav" matches ".wav", a file called just
    // ".wav" does not.
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsKind(const LoaderEntry& e, std::type_index type) {
    if (e.type == type) return true;
    // Data assets (.asset.json) load any registered asset type.
    const TypeInfo* info = TypeRegistry::Find(type);
    return e.extension == ".asset.json" && info && !info->isComponent;
}

// The file's kind is its longest matching extension ("x.template.json" is a template, not a
// text file); among the loaders of that extension, the one for `type`. Null when none fits.
const LoaderEntry* EntryFor(const std::string& fileName, std::type_index type) {
    size_t best = 0;
    for (const LoaderEntry& e : S().loaders)
        if (EndsWith(fileName, e.extension)) {
            best = e.extension.size();
            break;  // longest first
        }
    // The second pass looks only at extensions of the winning length. "door.template.json" wins
    // with ".template.json", so a request for TextAsset finds no entry here although ".json" also
    // matches.
    for (const LoaderEntry& e : S().loaders)
        if (e.extension.size() == best && EndsWith(fileName, e.extension) && IsKind(e, type)) return &e;
    return nullptr;
}

// Any loader of the file's kind, for callers that do not know the type.
const LoaderEntry* EntryForFile(const std::string& fileName) {
    for (const LoaderEntry& e : S().loaders)
        if (EndsWith(fileName, e.extension)) return &e;
    return nullptr;
}

}  // namespace

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    auto& loaders = S().loaders;
    for (std::string& ext : extensions) loaders.push_back({type, std::move(ext), loader});
    // EntryFor, EntryForFile and Resolve rely on longest first. The stable sort keeps registration
    // order among equal lengths, which decides which loader or file is tried first.
    std::stable_sort(loaders.begin(), loaders.end(), [](const LoaderEntry& a, const LoaderEntry& b) {
        return a.extension.size() > b.extension.size();
    });
}

fs::path Resources::Root() {
    State& s = S();
    if (s.root.empty()) {
        const char* env = std::getenv("WISPRUN_CONTENT_DIR");
        s.root = env && *env ? fs::path(env) : fs::path(WISP_CONTENT_DIR);
    }
    return s.root;
}

void Resources::SetRoot(const fs::path& root) {
    S().root = root;
    // Cache keys are relative paths, so under a new root the same key would stand for another
    // file.
    ClearCache();
}

void Resources::ClearCache() {
    S().cache.clear();
    S().failures.clear();
}

bool Resources::KindOfFile(const std::string& fileName, std::type_index& type, std::string& extension) {
    // Takes the first entry of the longest matching extension. For ".asset.json" that gives the
    // type the loader was registered under, not the concrete type named inside the file. The
    // outputs stay untouched on false.
    const LoaderEntry* e = EntryForFile(fileName);
    if (!e) return false;
    type = e->type;
    extension = e->extension;
    return true;
}

std::vector<std::string> Resources::Extensions(std::type_index type) {
    std::vector<std::string> out;
    for (const LoaderEntry& e : S().loaders)
        if (IsKind(e, type)) out.push_back(e.extension);
    return out;
}

bool Resources::IsSafePath(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "empty resource path";
        return false;
    }
    // A colon is refused anywhere, which covers Windows drive prefixes such as "C:".
    if (path[0] == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos ||
        path.find(':') != std::string::npos) {
        error = "resource path '" + path + "' must be relative to the content folder";
        return false;
    }
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        // Compares whole parts, so "a/../b" is refused while "a..b" is an ordinary name.
        if (part == "..") {
            error = "resource path '" + path + "' leaves the content folder";
            return false;
        }
    }
    return true;
}

namespace {
// True when `file` (resolved through links) lies inside the content folder.
bool InsideRoot(const fs::path& file) {
    std::error_code ec;
    fs::path root = fs::weakly_canonical(Resources::Root(), ec);
    fs::path real = fs::weakly_canonical(file, ec);
    if (ec) return false;
    // Compares path elements, not characters: for root /data/content, the file /data/content2/x
    // stops at "content2", before the root is used up, and is refused.
    auto [r, f] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return r == root.end();
}
}  // namespace

fs::path Resources::Resolve(std::type_index type, const std::string& path, std::string& error) {
    if (!IsSafePath(path, error)) return {};
    std::vector<std::string> exts = Extensions(type);
    if (exts.empty()) {
        error = "no loader for the asset type of '" + path + "'";
        return {};
    }
    // Extensions come longest first, then in registration order, so the text asset "notes" loads
    // notes.json even when notes.txt exists too.
    for (const std::string& ext : exts) {
        // The extension is appended, not replaced, so dots in the asset name survive.
        fs::path file = Root() / (path + ext);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        // A file whose longer extension belongs to another kind is not this asset.
        if (!EntryFor(file.filename().string(), type)) continue;
        if (!InsideRoot(file)) {
            error = "resource '" + path + "' links outside the content folder";
            return {};
        }
        return file;
    }
    error = "resource '" + path + "' not found";
    return {};
}

std::shared_ptr<Asset> Resources::Load(std::type_index type, const std::string& path, std::string* errorOut) {
    State& s = S();
    // The type is part of the key, so one path can be cached separately for two types.
    auto key = std::make_pair(type, path);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    std::string error;
    fs::path file;
    // A remembered failure leaves `file` empty, which skips the loader but still logs and returns
    // the old message.
    if (auto it = s.failures.find(key); it != s.failures.end())
        error = it->second;
    else
        file = Resolve(type, path, error);
    std::shared_ptr<Asset> asset;
    if (!file.empty()) {
        const LoaderEntry* e = EntryFor(file.filename().string(), type);
        ++s.loading;
        asset = e->loader(file, error);
        --s.loading;
        if (asset) {
            std::string fileName = file.filename().string();
            std::string name = fileName.substr(0, fileName.size() - e->extension.size());
            asset->SetIdentity(name, path);
            // Reached when a data asset's loader served a more specific type. The match is exact,
            // so an asset of a class derived from `type` is refused as well.
            if (e->type != type && std::type_index(typeid(*asset)) != type) {
                error = "resource '" + path + "' is a " + asset->TypeName() + ", not the asset type asked for";
                asset = nullptr;
            }
        }
        if (!asset && error.empty()) error = "resource '" + path + "' could not be loaded";
        // Paths that Resolve could not find never get here, so a file added later is picked up
        // without clearing the cache.
        if (!asset && s.loading == 0) s.failures[key] = error;
    }
    if (!asset) {
        Log::Error(error);
        if (errorOut) *errorOut = error;
        return nullptr;
    }
    s.cache[key] = asset;
    return asset;
}

std::map<std::string, std::shared_ptr<Asset>> Resources::LoadAll(std::type_index type, const std::string& folder) {
    std::map<std::string, std::shared_ptr<Asset>> out;
    std::string error;
    if (!folder.empty() && !IsSafePath(folder, error)) {
        Log::Error(error);
        return out;
    }
    fs::path dir = Root() / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting makes load order and log order repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string fileName = file.filename().string();
        const LoaderEntry* e = EntryFor(fileName, type);
        if (!e) continue;
        std::string name = fileName.substr(0, fileName.size() - e->extension.size());
        std::string path = folder.empty() ? name : folder + "/" + name;
        // notes.json and notes.txt share the name "notes": both calls return the same cached
        // asset, and emplace ignores the second. Files that fail to load are logged by Load and
        // left out.
        if (auto asset = Load(type, path)) out.emplace(name, asset);
    }
    return out;
}

namespace {
std::shared_ptr<Asset> LoadText(const fs::path& file, std::string& error) {
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    auto asset = std::make_shared<TextAsset>();
    std::ostringstream ss;
    ss << in.rdbuf();
    asset->text = ss.str();
    return asset;
}
const bool g_textRegistered = [] {
    Resources::RegisterLoader<TextAsset>({".txt", ".json", ".csv", ".xml", ".md"}, LoadText);
    return true;
}();
}  // namespace

}  // namespace wisp
