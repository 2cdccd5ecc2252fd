#pragma once
// The program's persisted preferences: int, float and string values by key, kept across launches.
//
//   Preferences::SetInt("LEVEL1", 4);
//   int level = Preferences::GetInt("LEVEL1", 0);
//
// A write is kept even if the process is killed right after it returns. Save() (and an orderly
// exit) also make it survive a power loss; the program saves on quit with
//   engine.onQuit.Add(&Preferences::OnQuit);
// The store opens on first use in DataFolder::Path(); Open() picks another folder (tests).
// Main thread only.
#include "engine/prefs/PreferenceStore.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace wisp {

class Preferences {
public:
    // Reads yield `defaultValue` when the key is absent or holds another type of value.
    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    // Every key of every owner.
    static void DeleteAll() { Store().DeleteAll(); }
    static void Save() { Store().Save(); }
    // Saves; connect it to Engine::onQuit.
    static void OnQuit();

    // Closes the current store and opens the one in `folder`.
    static void Open(const std::filesystem::path& folder);
    // Saves and closes the current store; the next access opens the data folder's again.
    static void Close();
    // The current store, opened on first use.
    static PreferenceStore& Store();
};

} // namespace wisp
