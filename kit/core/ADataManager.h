#pragma once
// The one gateway to persisted values for the game and the kit. Every logical key is stored
// under _prefix + key + _version ("LEVEL" lives under "LEVEL1"), so raising the version hides
// everything written before. Structured values are stored as JSON text; a stored text that does
// not parse as the requested type throws nlohmann::json's exception to the caller.
#include "engine/prefs/Preferences.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace ks {

class ADataManager {
public:
    ADataManager() = delete;

    static constexpr int _version = 1;
    static inline const std::string _prefix = "";

    // The key as the preferences store sees it; built once per logical key, so reading a value
    // allocates nothing.
    static const std::string& GetKey(const std::string& key);
    static bool HasKey(const std::string& key) { return wisp::Preferences::HasKey(GetKey(key)); }
    static void DeleteKey(const std::string& key) { wisp::Preferences::DeleteKey(GetKey(key)); }
    // Clears the whole preferences store, every owner's keys included, but only when forced.
    static void DeleteAll(bool forceDeletion);
    // Writes pending changes to disk now.
    static void ForceSave() { wisp::Preferences::Save(); }

    static int GetInt(const std::string& key, int defaultValue) {
        return wisp::Preferences::GetInt(GetKey(key), defaultValue);
    }
    static void SetInt(const std::string& key, int value) { wisp::Preferences::SetInt(GetKey(key), value); }
    // Stored as 1 or 0; any stored value but 1 reads as false.
    static bool GetBool(const std::string& key, bool defaultValue) { return GetInt(key, defaultValue ? 1 : 0) == 1; }
    static void SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }
    static float GetFloat(const std::string& key, float defaultValue) {
        return wisp::Preferences::GetFloat(GetKey(key), defaultValue);
    }
    static void SetFloat(const std::string& key, float value) { wisp::Preferences::SetFloat(GetKey(key), value); }
    static std::string GetString(const std::string& key, const std::string& value) {
        return wisp::Preferences::GetString(GetKey(key), value);
    }
    static void SetString(const std::string& key, const std::string& value) {
        wisp::Preferences::SetString(GetKey(key), value);
    }

    // `value` is the JSON text used when the key is absent ("{}" for an empty table).
    template <class T>
    static T GetObject(const std::string& key, const std::string& value) {
        return nlohmann::json::parse(GetString(key, value)).get<T>();
    }
    template <class T>
    static void SetObject(const std::string& key, const T& value) {
        SetString(key, nlohmann::json(value).dump());
    }

    // A JSON array of the elements.
    template <class T>
    static std::vector<T> GetArray(const std::string& key, const std::string& value) {
        return GetObject<std::vector<T>>(key, value);
    }
    template <class T>
    static void SetArray(const std::string& key, const std::vector<T>& value) {
        SetObject(key, value);
    }

    // A JSON array of [key, value] pairs, whatever the key type; a repeated key keeps the last value.
    template <class K, class V>
    static std::map<K, V> GetDictionary(const std::string& key, const std::string& value) {
        std::map<K, V> out;
        for (const nlohmann::json& pair : nlohmann::json::parse(GetString(key, value)))
            out.insert_or_assign(pair.at(0).get<K>(), pair.at(1).get<V>());
        return out;
    }
    template <class K, class V>
    static void SetDictionary(const std::string& key, const std::map<K, V>& value) {
        nlohmann::json pairs = nlohmann::json::array();
        for (const auto& [k, v] : value) pairs.push_back(nlohmann::json::array({k, v}));
        SetString(key, pairs.dump());
    }
};

}  // namespace ks
