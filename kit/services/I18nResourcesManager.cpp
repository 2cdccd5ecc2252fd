/*
 * Loads the language tables into memory once, on Awake, and answers lookups from them. The JSON of
 * a language is parsed into a table, then filled up from the base table of the same code.
 * ReadTable, which accepts only string members, is shared by the loader, which logs the problems
 * and keeps the good texts, and by the content checks registered at static initialisation, which
 * collect them.
 */
#include "kit/services/I18nResourcesManager.h"
#include "engine/content/Reflection.h"

#include "engine/content/ContentChecker.h"
#include "engine/content/ContentJson.h"
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "kit/core/AResourcesManager.h"

#include <nlohmann/json.hpp>

using wisp::Log;
using wisp::TextAsset;

namespace {
const std::string kLogPrefix = "[KSManager.i18nManager] ";
}

void I18nResourcesManager::Awake() {
    for (const auto& [code, asset] : ks::AResourcesManager::LoadDictionary<TextAsset>("I18n")) {
        Table table;
        // A language whose own file fails is left out altogether, base table included, so
        // GetStrings answers null for it.
        if (!ParseTable(asset->path(), asset->text, table)) continue;
        std::string basePath = "I18nBase/" + code;
        std::string missing;
        // Base tables are optional: look before loading, so an absent one logs nothing.
        if (!wisp::Resources::Resolve(typeid(TextAsset), basePath, missing).empty()) {
            // With "play" in the game's table and "play" and "quit" in the base, the result has
            // the game's "play" and the base's "quit". A base that fails to parse adds nothing,
            // and the game's table is still used.
            Table base;
            if (auto baseAsset = wisp::Resources::Load<TextAsset>(basePath);
                baseAsset && ParseTable(basePath, baseAsset->text, base))
                table.merge(base);  // moves only the keys the game's table lacks
        }
        i18ns[code] = std::move(table);
    }
}

namespace {

// The texts of a table, and what is wrong with the rest (JSON location and message).
wisp::ContentErrors ReadTable(const nlohmann::json& json, I18nResourcesManager::Table& table) {
    if (!json.is_object()) return {{"", "", "expected a JSON object of texts"}};
    wisp::ContentErrors problems;
    for (auto& [key, value] : json.items()) {
        // One bad member does not spoil the rest: a number under "lives" is reported at "/lives"
        // and the other texts still enter the table.
        if (value.is_string())
            table.emplace(key, value.get<std::string>());
        else
            problems.push_back({"", "/" + key, "the translation of \"" + key + "\" is not a text"});
    }
    return problems;
}

// Exists for its side effect: initialising the constant runs the lambda, which registers the check
// for both folders.
const bool g_checked = [] {
    for (const char* pattern : {"I18n/*.json", "I18nBase/*.json"})
        wisp::ContentChecker::AddDocumentCheck(pattern, [](const nlohmann::json& json, wisp::ContentErrors& problems) {
            I18nResourcesManager::Table table;
            for (wisp::ContentError& p : ReadTable(json, table)) problems.push_back(std::move(p));
        });
    return true;
}();

}  // namespace

bool I18nResourcesManager::ParseTable(const std::string& assetPath, const std::string& text, Table& table) {
    nlohmann::json json;
    std::string location, message;
    if (!wisp::ParseContentJson(text, json, location, message)) {
        Log::Error(kLogPrefix + assetPath + " at " + location + ": " + message);
        return false;
    }
    // Tested here as well as in ReadTable because the outcome differs: a wrong top level makes the
    // caller drop the table, a wrong member is just logged.
    if (!json.is_object()) {
        Log::Error(kLogPrefix + assetPath + " is not a JSON object of texts");
        return false;
    }
    for (const wisp::ContentError& p : ReadTable(json, table)) Log::Error(kLogPrefix + assetPath + ": " + p.message);
    return true;
}

// The pointer leads into i18ns and holds as long as that entry is neither erased nor the map
// destroyed.
const I18nResourcesManager::Table* I18nResourcesManager::GetStrings(const std::string& lang) const {
    auto it = i18ns.find(lang);
    return it == i18ns.end() ? nullptr : &it->second;
}

std::string I18nResourcesManager::GetString(const std::string& key, const std::string& lang) const {
    const Table* table = GetStrings(lang);
    if (!table) return key;
    if (auto it = table->find(key); it != table->end()) return it->second;
    // An empty table stays silent, or a language with no texts yet would log an error at each
    // lookup.
    if (!table->empty()) Log::Error(kLogPrefix + "Couldn't find the " + lang + " translation for \"" + key + "\"");
    return key;
}

std::shared_ptr<wisp::Sprite> I18nResourcesManager::GetSprite(const std::string& lang) const {
    return wisp::Resources::Load<wisp::Sprite>("Sprites/I18n/" + lang);
}

WISP_FIELDS(I18nResourcesManager)
