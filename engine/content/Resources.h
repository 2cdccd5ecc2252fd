#pragma once
// Assets by resource path, confined to the content folder.
//   auto clip = Resources::Load<AudioClip>("Sounds/Effects/coin");   // finds coin.wav
//   auto tables = Resources::LoadAll<TextAsset>("I18n");              // keyed by asset name
// Each asset type registers the file extensions it loads from and a loader. Paths use '/',
// have no extension, and never leave the content folder ("..", absolute paths and links
// pointing outside are refused with an error in the log).
#include "engine/content/Asset.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace wisp {

class Resources {
public:
    // Loads a file into an asset; returns null and sets `error` on failure.
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;

    // Registers a loader; extensions include the dot and may be compound (".template.json").
    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);
    template <class T> static void RegisterLoader(std::vector<std::string> extensions, Loader loader) {
        RegisterLoader(typeid(T), std::move(extensions), std::move(loader));
    }

    // The content folder (WISPRUN_CONTENT_DIR, else the source tree's content/).
    static std::filesystem::path Root();
    static void SetRoot(const std::filesystem::path& root); // drops the cache

    // Cached by path; null (with an error in the log) when missing or broken.
    static std::shared_ptr<Asset> Load(std::type_index type, const std::string& path, std::string* error = nullptr);
    template <class T> static std::shared_ptr<T> Load(const std::string& path, std::string* error = nullptr) {
        return std::dynamic_pointer_cast<T>(Load(typeid(T), path, error));
    }
    // Every asset of the type directly in `folder`, keyed by asset name.
    static std::map<std::string, std::shared_ptr<Asset>> LoadAll(std::type_index type, const std::string& folder);
    template <class T> static std::map<std::string, std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::map<std::string, std::shared_ptr<T>> out;
        for (auto& [name, a] : LoadAll(typeid(T), folder))
            if (auto t = std::dynamic_pointer_cast<T>(a)) out.emplace(name, t);
        return out;
    }

    // Resolves a resource path with an extension of `type` to a file; "" and an error when it
    // is unsafe or missing.
    static std::filesystem::path Resolve(std::type_index type, const std::string& path, std::string& error);
    // Checks that a resource path stays inside the content folder.
    static bool IsSafePath(const std::string& path, std::string& error);
    static void ClearCache();
    // The asset type and extension a file name loads as; false for files no loader takes.
    static bool KindOfFile(const std::string& fileName, std::type_index& type, std::string& extension);
    // Every registered extension for a type.
    static std::vector<std::string> Extensions(std::type_index type);
};

// A text file as an asset (.txt, .json, .csv, .xml).
class TextAsset : public Asset {
public:
    const char* TypeName() const override { return "TextAsset"; }
    std::string text;
};

} // namespace wisp
