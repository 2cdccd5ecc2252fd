/*
 * Keeps typed values in one SQLite table, with a map in front of it so that a key already read is
 * answered from memory. Opening tries the file, then a fresh file once a broken one is moved
 * aside, then a database in memory. A write binds its value, drops the cached entry, runs a
 * prepared statement and caches the new value only after the commit succeeded. Calls share the
 * prepared statements of the connection, so each use rewinds its statement on the way out.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/log/Log.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace wisp {
namespace fs = std::filesystem;

struct PreferenceStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    // Finalizing a null statement does nothing, so a set that was only partly prepared can be
    // destroyed as well. This must run before the connection is closed.
    ~Statements() {
        for (sqlite3_stmt* s : {get, set, has, remove, removeAll}) sqlite3_finalize(s);
    }
};

namespace {

// Rewinds a statement when the call that used it returns, keeping the connection free.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        // A reset alone keeps the bound values; clearing them stops one call's key or value from
        // lingering into the next.
        sqlite3_clear_bindings(statement);
    }
};

// The length is passed because a string_view need not end in a zero byte. SQLITE_TRANSIENT makes
// SQLite take its own copy, so the key need not outlive the call. Parameter 1 is the key in every
// statement that has one.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
}

// Why opening failed: a file that is broken is moved aside; one that is merely busy or
// a disk that is full is left alone, since the data in it may be fine.
struct OpenFailure {
    int code = SQLITE_OK;
    std::string message;
    bool Transient() const {
        // Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517,
        // and 517 & 0xff is 5, SQLITE_BUSY. Without the mask such a code would count as a broken
        // file and the store would be moved aside.
        switch (code & 0xff) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
            case SQLITE_FULL:
            case SQLITE_NOMEM:
            case SQLITE_INTERRUPT:
                return true;
            default:
                return false;
        }
    }
};

// Fills `failure` only when the SQL fails. The message is allocated by SQLite, so it is copied
// before it is freed; freeing null is harmless.
bool Exec(sqlite3* db, const char* sql, OpenFailure& failure) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    failure.code = sqlite3_extended_errcode(db);
    failure.message = std::string(sql) + ": " + (message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return false;
}

// Runs a pragma that answers one text row.
bool Query(sqlite3* db, const char* sql, std::string& answer, OpenFailure& failure) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        answer = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        failure.code = sqlite3_extended_errcode(db);
        failure.message = std::string(sql) + ": " + sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_OK;
}

// The persistent flag tells SQLite that the statement will be kept and reused for a long time. On
// failure `statement` is left null, which its owner can still finalize.
bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt*& statement, OpenFailure& failure) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK) return true;
    failure.code = sqlite3_extended_errcode(db);
    failure.message = std::string(sql) + ": " + sqlite3_errmsg(db);
    return false;
}

// Opens and checks a database; `location` is a file name or ":memory:". Null on failure.
sqlite3* OpenChecked(const std::string& location, bool onDisk, std::unique_ptr<PreferenceStore::Statements>& out,
                     OpenFailure& failure) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. It holds the error
        // details and must be closed all the same; it is null only when there was no memory for
        // it.
        failure.code = db ? sqlite3_extended_errcode(db) : rc;
        failure.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // Waits up to two seconds for another connection's lock before a call gives SQLITE_BUSY.
    sqlite3_busy_timeout(db, 2000);

    auto statements = std::make_unique<PreferenceStore::Statements>();
    std::string answer;
    // From here each step runs only if those before it succeeded, so `failure` keeps the first
    // error. The check comes before anything that writes to the file.
    bool ok = Query(db, "PRAGMA quick_check", answer, failure);
    if (ok && answer != "ok") {
        failure.code = SQLITE_CORRUPT;
        failure.message = "integrity check: " + answer;
        ok = false;
    }
    if (ok && onDisk) {
        // A commit in WAL mode with NORMAL sync is written to the log before it returns, which
        // is what survives a killed process; Save() adds the sync against power loss. Without
        // WAL (a file system that cannot share memory) every commit syncs instead.
        ok = Query(db, "PRAGMA journal_mode=WAL", answer, failure);
        if (ok) ok = Exec(db, answer == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", failure);
    }
    ok = ok && Exec(db,
                    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                    "WITHOUT ROWID",
                    failure);
    // Preparing resolves table names, so the table has to exist before these statements are made.
    ok = ok && Prepare(db, "SELECT kind, value FROM prefs WHERE key = ?1", statements->get, failure);
    ok = ok && Prepare(db,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       statements->set, failure);
    ok = ok && Prepare(db, "SELECT 1 FROM prefs WHERE key = ?1", statements->has, failure);
    ok = ok && Prepare(db, "DELETE FROM prefs WHERE key = ?1", statements->remove, failure);
    ok = ok && Prepare(db, "DELETE FROM prefs", statements->removeAll, failure);
    if (!ok) {
        // The statements go first: sqlite3_close_v2 puts off the real close while any remain, and
        // the file would stay open while Open tries to rename it.
        statements.reset();
        sqlite3_close_v2(db);
        return nullptr;
    }
    // `out` is set on success only, so Open can pass the same variable to its next attempt.
    out = std::move(statements);
    return db;
}

// Local time to the second; the 15 characters and the closing zero fit the buffer. Two calls
// within a second give the same text, which MoveAside allows for.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames a broken store (and its write-ahead log) out of the way; returns the new name.
fs::path MoveAside(const fs::path& file, std::error_code& ec) {
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    fs::path target = base;
    // Taken names get "-2", "-3" and so on, so an earlier rescued file is not overwritten.
    for (int n = 2; fs::exists(target); ++n) target = base + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) return {};
    std::error_code ignored;
    // SQLite finds a log by the database's name plus "-wal", so the log is renamed to match and
    // its commits stay with the moved file. Left behind, it would sit beside the fresh database.
    // The "-shm" file is only an index that SQLite rebuilds. Errors here do not undo the move.
    if (fs::exists(file.string() + "-wal")) fs::rename(file.string() + "-wal", target.string() + "-wal", ignored);
    fs::remove(file.string() + "-shm", ignored);
    return target;
}

// Returns a reference to the one function pointer shared by all stores, so the same call serves to
// read it and to assign it.
void (*&CommitListener())() {
    static void (*listener)() = nullptr;
    return listener;
}

} // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& folder) {
    fs::path file = folder / kFileName;
    std::unique_ptr<Statements> statements;
    OpenFailure failure;
    if (sqlite3* db = OpenChecked(file.string(), true, statements, failure))
        return std::unique_ptr<PreferenceStore>(new PreferenceStore(db, file, std::move(statements)));

    std::string problem = "Preferences: cannot use " + file.string() + " (" + failure.message + ")";
    std::error_code ec;
    // A transient failure, or a file that does not exist, skips the renaming and goes straight to
    // the store in memory.
    if (!failure.Transient() && fs::exists(file, ec)) {
        fs::path moved = MoveAside(file, ec);
        if (!moved.empty()) {
            Log::Error(problem + "; moved it aside to " + moved.string() + " and started a fresh store");
            OpenFailure again;
            if (sqlite3* db = OpenChecked(file.string(), true, statements, again))
                return std::unique_ptr<PreferenceStore>(new PreferenceStore(db, file, std::move(statements)));
            problem = "Preferences: cannot create " + file.string() + " (" + again.message + ")";
        } else {
            problem += "; cannot move it aside (" + ec.message() + ")";
        }
    }
    Log::Error(problem + "; preferences are kept in memory for this run only");
    OpenFailure memoryFailure;
    sqlite3* db = OpenChecked(":memory:", false, statements, memoryFailure);
    if (!db) throw std::runtime_error("Preferences: cannot open an in-memory store: " + memoryFailure.message);
    // The empty path marks a store in memory; Save() tests for it.
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(db, {}, std::move(statements)));
}

PreferenceStore::PreferenceStore(sqlite3* db, fs::path file, std::unique_ptr<Statements> statements)
    : _db(db), _file(std::move(file)), _statements(std::move(statements)) {}

PreferenceStore::~PreferenceStore() {
    // With statements still open, sqlite3_close_v2 would only postpone the close.
    _statements.reset();
    // Closing the last connection checkpoints the log into the database file, with a sync.
    sqlite3_close_v2(_db);
}

// An absent key is cached as well, as an entry with `present` false, so asking again costs no
// query. A failed read is not cached and is tried again next time. The pointer stays valid until
// the key is written or deleted, or everything is; adding other keys does not move map entries.
const PreferenceStore::Entry* PreferenceStore::Lookup(std::string_view key, Kind kind) {
    auto known = _known.find(key);
    if (known == _known.end()) {
        sqlite3_stmt* get = _statements->get;
        ResetOnExit reset{get};
        BindKey(get, key);
        Entry entry;
        int rc = sqlite3_step(get);
        if (rc == SQLITE_ROW) {
            entry.present = true;
            // The number in the file is the enum's value, so renumbering Kind would misread
            // existing stores.
            entry.kind = Kind(sqlite3_column_int(get, 0));
            if (entry.kind == Kind::Int) {
                entry.number = sqlite3_column_int(get, 1);
            } else if (entry.kind == Kind::Float) {
                // SQLite keeps a NaN as NULL.
                entry.real = sqlite3_column_type(get, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                                        : float(sqlite3_column_double(get, 1));
            } else if (const char* text = static_cast<const char*>(sqlite3_column_blob(get, 1))) {
                // Taking the byte count keeps zero bytes inside a string. A null pointer leaves
                // the text empty.
                entry.text.assign(text, size_t(sqlite3_column_bytes(get, 1)));
            }
        } else if (rc != SQLITE_DONE) {
            Log::Error("Preferences: cannot read " + std::string(key) + ": " + sqlite3_errmsg(_db));
            return nullptr;
        }
        known = _known.emplace(std::string(key), std::move(entry)).first;
    }
    const Entry& entry = known->second;
    // A slot of another type reads as absent but stays cached: after SetInt("a", 3), GetFloat("a",
    // 1) gives 1 and GetInt("a") still gives 3.
    return entry.present && entry.kind == kind ? &entry : nullptr;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    const Entry* entry = Lookup(key, Kind::Int);
    return entry ? entry->number : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    const Entry* entry = Lookup(key, Kind::Float);
    return entry ? entry->real : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    const Entry* entry = Lookup(key, Kind::String);
    return entry ? entry->text : std::string(defaultValue);
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    // The guard lives here rather than in Store() because the value is bound before Store() runs;
    // it rewinds after the step is done. SetFloat and SetString work the same way.
    ResetOnExit reset{_statements->set};
    sqlite3_bind_int(_statements->set, 3, value);
    return Store(key, {true, Kind::Int, value, 0, {}});
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    ResetOnExit reset{_statements->set};
    // Every finite float fits a double exactly, so Lookup's cast back to float gives the same
    // value.
    sqlite3_bind_double(_statements->set, 3, double(value));
    return Store(key, {true, Kind::Float, 0, value, {}});
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    ResetOnExit reset{_statements->set};
    sqlite3_bind_text(_statements->set, 3, value.data(), int(value.size()), SQLITE_TRANSIENT);
    return Store(key, {true, Kind::String, 0, 0, std::string(value)});
}

// Expects parameter 3, the value, to be bound already, and adds the key and the kind. `entry` must
// hold that same value, since later reads use it in place of the file.
bool PreferenceStore::Store(std::string_view key, Entry entry) {
    BindKey(_statements->set, key);
    sqlite3_bind_int(_statements->set, 2, int(entry.kind));
    // emplace does not replace an existing entry, so the old one must go first or reads would keep
    // giving the old value.
    Forget(key);
    if (!Run(_statements->set, "store", key)) return false;  // read again from the file
    _known.emplace(std::string(key), std::move(entry));
    return true;
}

// Finds by string_view without building a string, which the map's std::less<> allows, and erases
// by iterator. An unknown key is ignored.
void PreferenceStore::Forget(std::string_view key) {
    if (auto known = _known.find(key); known != _known.end()) _known.erase(known);
}

void PreferenceStore::SetCommitListener(void (*listener)()) { CommitListener() = listener; }

// For a write, SQLITE_DONE means its own transaction has committed, so the listener is told only
// then. Deleting a key that is not there also counts.
bool PreferenceStore::Run(sqlite3_stmt* statement, const char* what, std::string_view key) {
    if (sqlite3_step(statement) == SQLITE_DONE) {
        if (auto listener = CommitListener()) listener();
        return true;
    }
    Log::Error(std::string("Preferences: cannot ") + what + " " + std::string(key) + ": " + sqlite3_errmsg(_db));
    return false;
}

// A cached entry answers at once, even for absence. The query's own answer is not cached, as it
// says nothing of kind or value. An error is logged and reads as false.
bool PreferenceStore::HasKey(std::string_view key) {
    if (auto known = _known.find(key); known != _known.end()) return known->second.present;
    ResetOnExit reset{_statements->has};
    BindKey(_statements->has, key);
    int rc = sqlite3_step(_statements->has);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("Preferences: cannot look up " + std::string(key) + ": " + sqlite3_errmsg(_db));
    return rc == SQLITE_ROW;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    ResetOnExit reset{_statements->remove};
    BindKey(_statements->remove, key);
    Forget(key);
    // Caches the absence, so the next read needs no query. After a failed delete nothing is cached
    // and the file decides.
    if (Run(_statements->remove, "delete", key)) _known.emplace(std::string(key), Entry{});
}

void PreferenceStore::DeleteAll() {
    ResetOnExit reset{_statements->removeAll};
    Run(_statements->removeAll, "delete", "every key");
    // Cleared even when the delete failed, so that later reads show what the file really holds.
    _known.clear();
}

// A store in memory has nothing to sync and reports success. Outside WAL mode the checkpoint does
// nothing and succeeds, each commit having synced already.
bool PreferenceStore::Save() {
    if (_file.empty()) return true;
    // TRUNCATE syncs the log, copies it into the database, syncs that and empties the log.
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Log::Error("Preferences: cannot save " + _file.string() + ": " + sqlite3_errmsg(_db));
    return false;
}

} // namespace wisp
