#pragma once
// One persisted preferences file: int, float and string slots by key, in SQLite.
//
// Each write is its own transaction in WAL mode, so a write that returned is kept even if the
// process is killed right after; Save() checkpoints the log with a sync so that everything
// written so far also survives a power loss. A file that cannot be opened or fails its
// integrity check is renamed aside (with a timestamp) and a fresh store takes its place, so
// the program always starts.
//
// A key is read from the file once; later reads come from memory, which every write and
// delete of this store keeps up to date (a sound setting is read at every footstep). So one
// store at a time owns a file.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace wisp {

class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens `folder`/prefs.sqlite. Never fails: when even a fresh file cannot be made, the store
    // lives in memory for this run (and says so in the log).
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& folder);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Reads yield `defaultValue` when the key is absent or holds another slot type.
    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // Writes replace whatever the key held, whatever its type. False (and logged) when the
    // value could not be stored.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Makes every write so far durable on disk.
    bool Save();

    // Runs after every write that was committed, whatever the store (the browser copies the
    // file to lasting storage then). Null for none.
    static void SetCommitListener(void (*listener)());

    // The database file; empty for a store kept in memory.
    const std::filesystem::path& file() const { return _file; }

    // The prepared statements of one connection (defined with the implementation).
    struct Statements;

private:
    enum class Kind { Int = 0, Float = 1, String = 2 };
    // What a key holds in the file.
    struct Entry {
        bool present = false;
        Kind kind = Kind::Int;
        int number = 0;
        float real = 0;
        std::string text;
    };

    PreferenceStore(sqlite3* db, std::filesystem::path file, std::unique_ptr<Statements> statements);
    // The key's value if it holds one of `kind`; read from the file the first time.
    const Entry* Lookup(std::string_view key, Kind kind);
    bool Store(std::string_view key, Entry entry);
    // Drops what is known of the key: the next read goes to the file.
    void Forget(std::string_view key);
    bool Run(sqlite3_stmt* statement, const char* what, std::string_view key);

    sqlite3* _db;
    std::filesystem::path _file;
    std::unique_ptr<Statements> _statements;
    std::map<std::string, Entry, std::less<>> _known;
};

} // namespace wisp
