/*
 * Exercises a typed key-value store kept in an SQLite file, from single reads and writes to
 * recovery from a broken file. Most cases open a store on the fixture's folder, and those about
 * lasting data close it and open another, so that values remembered in memory can't answer for the
 * file. The quit test goes through the process-wide Preferences instead, and the commit listener
 * is static as well, so both are reset at the end of their tests.
 */
#include "PrefsFolder.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

using namespace wisp;
namespace fs = std::filesystem;

using PreferenceStoreTest = PrefsFolder;

TEST_F(PreferenceStoreTest, EachKeyHoldsOneTypedValue) {
    auto store = PreferenceStore::Open(folder);
    ASSERT_EQ(store->file(), file());
    store->SetInt("i", -7);
    store->SetFloat("f", 0.1f);
    // The length is given because a string built from the literal alone would stop at the zero
    // byte. All three bytes must come back.
    store->SetString("s", std::string("a\0b", 3));
    EXPECT_EQ(store->GetInt("i", 0), -7);
    EXPECT_EQ(store->GetFloat("f", 0), 0.1f);
    EXPECT_EQ(store->GetString("s", ""), std::string("a\0b", 3));

    // Another slot type reads as the caller's default.
    EXPECT_EQ(store->GetString("i", "dflt"), "dflt");
    // Numbers are not converted between types: the stored -7 reads as the default 2.5, not as
    // -7.0.
    EXPECT_EQ(store->GetFloat("i", 2.5f), 2.5f);
    EXPECT_EQ(store->GetInt("f", 9), 9);
    EXPECT_EQ(store->GetInt("s", 9), 9);
    EXPECT_EQ(store->GetInt("absent", 9), 9);

    // A write of another type replaces the value.
    store->SetString("i", "now text");
    EXPECT_EQ(store->GetInt("i", 3), 3);
    EXPECT_EQ(store->GetString("i", ""), "now text");

    // SQLite stores a NaN double as NULL, so a NaN could easily come back as missing. The default
    // of 1 would reveal that, and isnan is needed because NaN does not equal itself.
    store->SetFloat("nan", std::nanf(""));
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1)));
}

TEST_F(PreferenceStoreTest, HasKeyDeleteKeyDeleteAll) {
    auto store = PreferenceStore::Open(folder);
    store->SetInt("a", 1);
    // An empty string is still a value, so HasKey must report it as present.
    store->SetString("b", "");
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 5), 5);
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
}

namespace {
// At file scope because the listener below captures nothing.
int g_commits = 0;
}

TEST_F(PreferenceStoreTest, CommitListenerHearsEveryWriteAndNoRead) {
    auto store = PreferenceStore::Open(folder);
    g_commits = 0;
    PreferenceStore::SetCommitListener([] { ++g_commits; });
    store->SetInt("i", 1);
    store->SetFloat("f", 2);
    store->SetString("s", "three");
    EXPECT_EQ(g_commits, 3);
    store->GetInt("i");
    store->GetString("s");
    store->HasKey("f");
    EXPECT_EQ(g_commits, 3) << "reads commit nothing";
    store->DeleteKey("i");
    // Clearing is one commit however many keys remain. Here "f" and "s" are left, and the count
    // goes from 3 to 4 for the single delete and to 5 for this call.
    store->DeleteAll();
    EXPECT_EQ(g_commits, 5);
    // The listener is not tied to one store, so leaving it in place would keep it counting writes
    // in later tests.
    PreferenceStore::SetCommitListener(nullptr);
    store->SetInt("i", 2);
    EXPECT_EQ(g_commits, 5);
}

// Reads are kept in memory after the first: a key read before a write, a delete or a
// clear reads what the file holds afterwards.
TEST_F(PreferenceStoreTest, ReadsFollowTheWritesAfterThem) {
    auto store = PreferenceStore::Open(folder);
    // Reading the key while it is absent comes first on purpose: if the miss is remembered, the
    // write below has to replace it.
    EXPECT_EQ(store->GetInt("k", 5), 5);
    EXPECT_FALSE(store->HasKey("k"));
    store->SetInt("k", 1);
    EXPECT_EQ(store->GetInt("k", 5), 1);
    EXPECT_TRUE(store->HasKey("k"));
    store->SetFloat("k", 0.5f);
    // The integer 1 was read just before, so a stale copy would return 1 here instead of the
    // default.
    EXPECT_EQ(store->GetInt("k", 5), 5);
    EXPECT_EQ(store->GetFloat("k", 0), 0.5f);
    store->DeleteKey("k");
    EXPECT_EQ(store->GetFloat("k", 2), 2);
    EXPECT_FALSE(store->HasKey("k"));
    store->SetString("k", "text");
    EXPECT_EQ(store->GetString("k", ""), "text");
    store->DeleteAll();
    EXPECT_EQ(store->GetString("k", "none"), "none");
    EXPECT_FALSE(store->HasKey("k"));
    // What the file holds, as another store opened on it reads it.
    store->SetInt("kept", 7);
    store->DeleteKey("k");
    // The old store is closed before the new one opens, so the answers below can come only from
    // the file.
    store.reset();
    store = PreferenceStore::Open(folder);
    EXPECT_EQ(store->GetInt("kept", 0), 7);
    EXPECT_FALSE(store->HasKey("k"));
}

TEST_F(PreferenceStoreTest, ValuesSurviveClosingAndReopening) {
    {
        auto store = PreferenceStore::Open(folder);
        store->SetInt("level", 4);
        store->SetFloat("volume", 0.25f);
        store->SetString("language", "FR");
        store->SetInt("gone", 1);
        // A deletion has to last as well: the key must not return from an earlier write after
        // reopening.
        store->DeleteKey("gone");
    }
    auto store = PreferenceStore::Open(folder);
    EXPECT_EQ(store->GetInt("level", 0), 4);
    EXPECT_EQ(store->GetFloat("volume", 1), 0.25f);
    EXPECT_EQ(store->GetString("language", "EN"), "FR");
    EXPECT_FALSE(store->HasKey("gone"));
}

TEST_F(PreferenceStoreTest, SaveOnQuitCheckpointsTheLogIntoTheDatabase) {
    Preferences::Open(folder);
    Engine engine;
    // The save depends on this hook; Quit runs it before returning, as the checks right after it
    // require.
    engine.onQuit.Add(&Preferences::OnQuit);
    Preferences::SetInt("k", 42);
    // SQLite names its write-ahead log by adding "-wal" to the database file name.
    fs::path wal = file().string() + "-wal";
    // Shows that the write is still in the log before quitting. Without this, the zero size below
    // would prove nothing.
    ASSERT_GT(fs::file_size(wal), 0u);
    engine.Quit();
    // An empty log means every write is in the synced database file.
    EXPECT_EQ(fs::file_size(wal), 0u);
    // The checkpoint leaves the store open and readable.
    EXPECT_EQ(Preferences::GetInt("k", 0), 42);
    // Preferences is shared by the process, so it is closed here to keep later tests from using
    // this test's folder.
    Preferences::Close();
}

// A broken store file is renamed aside and replaced by a fresh one.
struct Damage {
    const char* name;
    // Gets the path of a store that is already closed and changes the file in place.
    void (*apply)(const fs::path& file);
};

// PrefsFolder is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second testing::Test base.
class BrokenStoreTest : public PrefsFolder, public testing::WithParamInterface<Damage> {};

TEST_P(BrokenStoreTest, IsMovedAsideLoggedAndReplaced) {
    {
        auto store = PreferenceStore::Open(folder);
        // 300 values of 100 bytes are about 30,000 bytes, which spreads the table over many pages
        // and puts real data in the one damaged below.
        for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'x'));
    }
    GetParam().apply(file());
    std::ifstream in(file(), std::ios::binary);
    // Read before reopening, so that the file moved aside can be compared with it byte for byte.
    std::string damaged((std::istreambuf_iterator<char>(in)), {});

    LogCapture log;
    auto store = PreferenceStore::Open(folder);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it aside"));
    EXPECT_EQ(store->file(), file());
    EXPECT_FALSE(store->HasKey("key0"));
    store->SetInt("after", 3);
    EXPECT_EQ(store->GetInt("after", 0), 3);

    std::vector<fs::path> aside;
    // Matched by prefix because the rest of the name is not fixed. Exactly one such file may exist
    // after one recovery.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream kept(aside[0], std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), damaged);

    // The fresh store is sound: reopening it raises nothing.
    store.reset();
    LogCapture again;
    store = PreferenceStore::Open(folder);
    EXPECT_FALSE(again.Contains(LogLevel::Error, ""));
    EXPECT_EQ(store->GetInt("after", 0), 3);
}

INSTANTIATE_TEST_SUITE_P(Damages, BrokenStoreTest,
                         testing::Values(Damage{"Garbage",
                                                [](const fs::path& f) {
                                                    // Truncates the file and leaves 5000 bytes with no
                                                    // SQLite header at all.
                                                    std::ofstream(f, std::ios::binary | std::ios::trunc)
                                                        << std::string(5000, 'g');
                                                }},
                                         // A valid header over a wrecked table page: only the
                                         // integrity check sees it.
                                         Damage{"DamagedPage",
                                                [](const fs::path& f) {
                                                    // Opening for both reading and writing keeps the
                                                    // existing contents; output mode alone would empty
                                                    // the file.
                                                    std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
                                                    // Skips the first 4096 bytes, where the header is,
                                                    // and overwrites the next 4096.
                                                    io.seekp(4096);
                                                    io << std::string(4096, '\xA5');
                                                }}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PreferenceStoreTest, UnusableFolderFallsBackToMemory) {
    // A plain file stands where the folder should be, so no database can be created under this
    // path.
    fs::path notAFolder = folder / "plain-file";
    std::ofstream(notAFolder) << "x";
    LogCapture log;
    auto store = PreferenceStore::Open(notAFolder);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory"));
    // An empty path is how a caller can tell that nothing is kept on disk.
    EXPECT_TRUE(store->file().empty());
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a", 0), 1);
    // Save still reports success in memory, so callers need no special case.
    EXPECT_TRUE(store->Save());
}
