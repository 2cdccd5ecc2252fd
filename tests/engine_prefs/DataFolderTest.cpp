/*
 * Checks how the data folder is chosen from a command-line override, two environment variables and
 * the home folder, in that order. The table-driven test sets all the sources and compares the
 * resolved path, while the last test checks that asking for the path also creates the folder. The
 * override and the environment are shared by the whole process, so each test puts back what it
 * changed.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using wisp::DataFolder;
namespace fs = std::filesystem;

namespace {
// Sets or unsets a variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Unsets the variable if it did not exist before.
    ~ScopedEnv() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
    const char* _name;
    std::optional<std::string> _old;
};

// A null source means not set, which differs from an empty string.
struct Case {
    const char* name;
    const char* override;
    const char* dataDir;
    const char* xdg;
    const char* expected;
};
} // namespace

class DataFolderTest : public testing::TestWithParam<Case> {};

TEST_P(DataFolderTest, ResolvesInOrderOfPrecedence) {
    const Case& c = GetParam();
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv dataDir("WISPRUN_DATA_DIR", c.dataDir);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    DataFolder::SetOverride(c.override ? c.override : "");
    EXPECT_EQ(DataFolder::Resolve(), fs::path(c.expected));
    // The override is static and would otherwise carry over into later tests.
    DataFolder::SetOverride("");
}

// The first two sources are used as they stand, while XDG_DATA_HOME gets "/wisprun" added. Empty
// variables and a relative XDG path such as "rel" are passed over, which leads to the folder under
// HOME.
INSTANTIATE_TEST_SUITE_P(
    Sources, DataFolderTest,
    testing::Values(Case{"CommandLine", "/cli", "/env", "/xdg", "/cli"},
                    Case{"Environment", nullptr, "/env", "/xdg", "/env"},
                    Case{"XdgDataHome", nullptr, nullptr, "/xdg", "/xdg/wisprun"},
                    Case{"EmptyVariablesAreAbsent", nullptr, "", "", "/home/player/.local/share/wisprun"},
                    Case{"RelativeXdgIsIgnored", nullptr, nullptr, "rel", "/home/player/.local/share/wisprun"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DataFolder, PathCreatesTheFolder) {
    fs::path base = fs::temp_directory_path() / ("wisprun-datafolder-" + std::to_string(::getpid()));
    // Neither level exists yet, so Path has to create the parents too.
    DataFolder::SetOverride(base / "nested" / "data");
    EXPECT_EQ(DataFolder::Path(), base / "nested" / "data");
    EXPECT_TRUE(fs::is_directory(base / "nested" / "data"));
    DataFolder::SetOverride("");
    fs::remove_all(base);
}
