#pragma once
// Loads content by resource path: single assets, numbered series ("Levels/Level" + 1, 2, ...),
// whole folders keyed by asset name, and JSON text assets parsed into a type. Series and folder
// loads report their count through DebugLog, which writes only when resource-load logging is on.
#include "engine/content/Resources.h"
#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace ks {

class AResourcesManager {
public:
    AResourcesManager() = delete;

    // Resource-load logging (the kit configuration's GUResourceLoad category); off until the
    // hub switches it on.
    static inline bool logResourceLoads = false;

    // Null when missing.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return wisp::Resources::Load<T>(path);
    }

    // path + startIndex, path + (startIndex + 1), ... up to the first number without an asset.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadIterator(const std::string& path, int startIndex) {
        std::vector<std::shared_ptr<T>> out;
        for (int i = startIndex;; ++i) {
            std::string item = path + std::to_string(i);
            std::string error;
            // The end of a series is not an error worth a log line.
            if (wisp::Resources::Resolve(typeid(T), item, error).empty()) break;
            auto asset = wisp::Resources::Load<T>(item);
            if (!asset) break;
            out.push_back(std::move(asset));
        }
        LogCount(path, out.size(), typeid(T));
        return out;
    }

    // Every asset of kind T directly in the folder, by asset name.
    template <class T>
    static std::map<std::string, std::shared_ptr<T>> LoadDictionary(const std::string& path) {
        auto out = wisp::Resources::LoadAll<T>(path);
        LogCount(path, out.size(), typeid(T));
        return out;
    }

    // The text asset `file` parsed into a T; a default T (and an error in the log) when the
    // asset is missing or its text is not a T.
    template <class T>
    static T LoadJson(const std::string& file) {
        std::shared_ptr<wisp::TextAsset> text = FindText(file);
        if (!text) return T{};
        try {
            return nlohmann::json::parse(text->text).get<T>();
        } catch (const nlohmann::json::exception& e) {
            wisp::Log::Error("[JSON]: " + file + " : " + e.what());
            return T{};
        }
    }

    // Checks nothing; kept for callers that announce how many resources they expect.
    template <class T>
    static void DebugCheckNbResources(const std::string&, int) {}

    // Drops the loaded-asset cache: assets nothing else holds are freed.
    static void UnloadUnusedAssets();

    static void DebugLog(std::string_view message);

private:
    static std::shared_ptr<wisp::TextAsset> FindText(const std::string& file);
    static void LogCount(const std::string& path, size_t count, const std::type_info& type);
};

} // namespace ks
