/*
 * Exercises a static key-value layer that keeps its values in the shared preferences store under
 * keys with a version suffix. The fixture opens that store in a folder for each test and closes it
 * again afterwards. Results are checked from three sides: through ADataManager, through
 * Preferences under the decorated key, and by reading the SQLite file directly. Tables, arrays and
 * dictionaries travel as JSON text in string slots, and text that does not parse is reported by
 * exception.
 */
#include "kit/core/ADataManager.h"

#include "engine/prefs/Preferences.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

using ks::ADataManager;
using wisp::Preferences;

class ADataManagerTest : public TestFolder {
protected:
    void SetUp() override {
        // The base class goes first because Open needs its folder. TearDown runs in reverse, so
        // the database is closed before the folder is torn down.
        TestFolder::SetUp();
        Preferences::Open(folder);
    }
    void TearDown() override {
        Preferences::Close();
        TestFolder::TearDown();
    }

    // The value under a key as the database file holds it, read past the store.
    std::optional<std::string> Raw(const std::string& key) const {
        sqlite3* db = nullptr;
        std::optional<std::string> value;
        // Opens a second, read-only connection, which cannot create a missing file. A file that
        // does not open and a key without a row both give nullopt.
        if (sqlite3_open_v2((folder / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // SQLite owns the returned text and frees it when the statement is finalized, so it is
            // copied into the string first.
            if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        // sqlite3_open_v2 can hand out a handle even when it fails, so the close is not tied to
        // success; closing null does nothing.
        sqlite3_close(db);
        return value;
    }
};

TEST_F(ADataManagerTest, KeysAreDecoratedWithTheVersion) {
    EXPECT_EQ(ADataManager::GetKey("TIMESTAMP"), "TIMESTAMP1");
    ADataManager::SetInt("LEVEL", 4);
    // The second connection sees the value while the store is still open, so a write does not wait
    // for Close.
    EXPECT_EQ(Raw("LEVEL1"), "4");
    EXPECT_EQ(Raw("LEVEL"), std::nullopt);
    EXPECT_EQ(ADataManager::GetInt("LEVEL", 0), 4);
    EXPECT_FALSE(Preferences::HasKey("LEVEL"));
}

TEST_F(ADataManagerTest, BoolIsTrueOnlyForOne) {
    // Written past SetBool, because SetBool(true) stores 1 and could not produce this value.
    Preferences::SetInt("FLAG1", 2);
    // The default is true, so the false can only come from the stored 2.
    EXPECT_FALSE(ADataManager::GetBool("FLAG", true));
    EXPECT_TRUE(ADataManager::GetBool("ABSENT", true));
    EXPECT_FALSE(ADataManager::GetBool("ABSENT", false));
    ADataManager::SetBool("FLAG", true);
    EXPECT_EQ(Preferences::GetInt("FLAG1", 0), 1);
    EXPECT_TRUE(ADataManager::GetBool("FLAG", false));
}

TEST_F(ADataManagerTest, FloatAndStringSlots) {
    ADataManager::SetFloat("VOLUME", 0.5f);
    ADataManager::SetString("LANGUAGE", "FR");
    // 0.5 has an exact binary form, so plain equality is enough, and the default of 1 would show
    // if the slot were not read.
    EXPECT_EQ(ADataManager::GetFloat("VOLUME", 1), 0.5f);
    EXPECT_EQ(ADataManager::GetString("LANGUAGE", "EN"), "FR");
    EXPECT_EQ(ADataManager::GetString("ABSENT", "EN"), "EN");
}

TEST_F(ADataManagerTest, DeleteKeyAndHasKey) {
    ADataManager::SetString("SAMPLE", "b");
    EXPECT_TRUE(ADataManager::HasKey("SAMPLE"));
    ADataManager::DeleteKey("SAMPLE");
    EXPECT_FALSE(ADataManager::HasKey("SAMPLE"));
}

TEST_F(ADataManagerTest, DeleteAllOnlyWhenForcedAndThenEverything) {
    ADataManager::SetInt("A", 1);
    // This key has no suffix and was not written through ADataManager, yet a forced DeleteAll
    // clears it too.
    Preferences::SetString("SOMEONE_ELSES", "x");
    ADataManager::DeleteAll(false);
    EXPECT_TRUE(ADataManager::HasKey("A"));
    EXPECT_TRUE(Preferences::HasKey("SOMEONE_ELSES"));
    ADataManager::DeleteAll(true);
    EXPECT_FALSE(ADataManager::HasKey("A"));
    EXPECT_FALSE(Preferences::HasKey("SOMEONE_ELSES"));
}

TEST_F(ADataManagerTest, TextToDoubleTableIsOneJsonObject) {
    using Table = std::map<std::string, double>;
    // The second argument is JSON text that is parsed when the key is absent, not a ready-made
    // object.
    EXPECT_TRUE(ADataManager::GetObject<Table>("REDROCK_REVENUE", "{}").empty());
    ADataManager::SetObject("REDROCK_REVENUE", Table{{"a", 0.5}});
    std::string text = ADataManager::GetString("REDROCK_REVENUE", "");
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(R"({"a": 0.5})"));
    // Pins the compact form without spaces, which the parsed comparison above would let vary.
    EXPECT_EQ(text, R"({"a":0.5})");
    EXPECT_EQ(ADataManager::GetObject<Table>("REDROCK_REVENUE", "{}"), (Table{{"a", 0.5}}));
}

TEST_F(ADataManagerTest, ParseFailuresReachTheCaller) {
    using Table = std::map<std::string, double>;
    ADataManager::SetString("REDROCK_REVENUE", "{not json");
    // The default covers an absent key only. A value that is present but malformed throws instead
    // of falling back to "{}".
    EXPECT_THROW(ADataManager::GetObject<Table>("REDROCK_REVENUE", "{}"), nlohmann::json::parse_error);
    ADataManager::SetString("REDROCK_REVENUE", R"({"a":"text"})");
    EXPECT_THROW(ADataManager::GetObject<Table>("REDROCK_REVENUE", "{}"), nlohmann::json::type_error);
    // Nothing was repaired.
    EXPECT_EQ(ADataManager::GetString("REDROCK_REVENUE", ""), R"({"a":"text"})");
}

TEST_F(ADataManagerTest, ArraysAndDictionariesReadBackUnchanged) {
    ADataManager::SetArray<int>("ARRAY", {3, 1, 2});
    EXPECT_EQ(ADataManager::GetArray<int>("ARRAY", "[]"), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(ADataManager::GetArray<int>("ABSENT", "[]").empty());

    std::map<int, std::string> dictionary{{2, "two"}, {-1, "minus one"}};
    ADataManager::SetDictionary("DICT", dictionary);
    // JSON object keys are strings, so this checks that integer keys, a negative one among them,
    // come back as integers.
    EXPECT_EQ((ADataManager::GetDictionary<int, std::string>("DICT", "[]")), dictionary);
    std::map<std::string, float> byName{{"x", 1.5f}};
    ADataManager::SetDictionary("NAMED", byName);
    EXPECT_EQ((ADataManager::GetDictionary<std::string, float>("NAMED", "[]")), byName);
}
