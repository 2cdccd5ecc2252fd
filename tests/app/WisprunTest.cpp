// The wisprun program as a user runs it: options, exit codes, content checking.
#include "support/BuildFolder.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Entries of `env` are written "NAME=value".
ProgramRun Exec(std::vector<std::string> args, std::vector<std::string> env = {}) {
    return ExecProgram(BuiltProgram("app/wisprun"), args, env);
}

// The process id keeps test programs running side by side apart, and `name` separates the tests
// within one. Leftovers of an earlier process with the same id are removed first, so the folder
// starts empty. The caller deletes it at the end; the checks are EXPECTs, which carry on after a
// failure, so that cleanup is still reached.
fs::path TempDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("wisprun-app-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

TEST(Wisprun, VersionHelpAndBadOptions) {
    ProgramRun v = Exec({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_NE(v.output.find("wisprun "), std::string::npos);
    EXPECT_EQ(Exec({"--help"}).status, 0);
    // A bad option ends with status 2, unlike the 1 used for content problems, and the message
    // must name the option at fault.
    ProgramRun bad = Exec({"--frames", "many"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("--frames"), std::string::npos);
    EXPECT_EQ(Exec({"--bogus"}).status, 2);
}

// Each row must end with status 2 and a message naming the option. At 60 frames a second, 40000000
// seconds make 2.4 billion frames, above 2147483647, the largest 32-bit signed number; 1e400 is
// too large even for a double. The addresses fail for want of a scheme, for a scheme other than
// http or https, and for want of a host.
TEST(Wisprun, OptionValuesThatCannotWorkAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--headless", "--seconds", "nan"}, "--seconds takes"},
        {{"--headless", "--seconds", "inf"}, "--seconds takes"},
        {{"--headless", "--seconds", "-1"}, "--seconds takes"},
        {{"--headless", "--seconds", "40000000"}, "--seconds takes"},  // more frames than the counter holds
        {{"--headless", "--seconds", "1e400"}, "--seconds takes"},
        {{"--headless", "--api-base", "games-api.test/v"}, "--api-base takes"},
        {{"--headless", "--api-base", "ftp://games-api.test/v"}, "--api-base takes"},
        {{"--headless", "--api-base", "https:///v"}, "--api-base takes"},
        {{"--headless", "--data-dir", ""}, "--data-dir takes"},
        {{"--headless", "--screenshot", "shot.png", "--frames", "2"}, "--screenshot needs a window"},
    };
    for (const Case& c : cases) {
        ProgramRun r = Exec(c.args);
        // The failure message reads args[2], so a new row needs at least three arguments.
        EXPECT_EQ(r.status, 2) << c.args[2] << " " << c.args.back() << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    fs::path data = TempDir("limits");
    // The counterpart of the table: the same options with usable values must be accepted, or a
    // program refusing everything would pass.
    ProgramRun fine =
        Exec({"--headless", "--seconds", "0.25", "--data-dir", data.string(), "--api-base", "http://127.0.0.1:9/v"});
    EXPECT_EQ(fine.status, 0) << fine.output;
    // The headless run counts 60 frames a second: 0.25 * 60 = 15.
    EXPECT_NE(fine.output.find("15 frames"), std::string::npos) << fine.output;
    fs::remove_all(data);
}

TEST(Wisprun, ShippedContentIsWhole) {
    // No content folder is given, so the program checks the one it finds by itself.
    ProgramRun r = Exec({"--check-content"});
    EXPECT_EQ(r.status, 0) << r.output;
}

// Three broken files make four problems: an unknown component type, JSON that breaks off, a
// negative segment length, and the hub template, which is never written here. All must be reported
// in one run, so the checker may not stop at the first.
TEST(Wisprun, BrokenContentIsListedAndExitsWithOne) {
    fs::path content = TempDir("broken");
    fs::create_directories(content / "Prefabs");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(content / "Prefabs/Bad.template.json") << R"({"components": [{"type": "NoSuchThing"}]})";
    std::ofstream(content / "Prefabs/Worse.template.json") << R"({"name": )";
    fs::create_directories(content / "Tracks");
    std::ofstream(content / "Tracks/Short.track.json") << R"({"segments": [{"length": -3}]})";
    ProgramRun r = Exec({"--check-content"}, {"WISPRUN_CONTENT_DIR=" + content.string()});
    EXPECT_EQ(r.status, 1);
    // The place is a JSON pointer and counts from 0, while the track message below counts segments
    // from 1.
    EXPECT_NE(r.output.find("Bad.template.json at /components/0/type"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Worse.template.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("hub template is missing"), std::string::npos) << r.output;
    const std::string track = "Tracks/Short: segment 1: length must be > 0";
    const size_t first = r.output.find(track);
    EXPECT_NE(first, std::string::npos) << r.output;
    // Searches again from just past the first match. If there was none, npos + 1 wraps to 0 and
    // the search covers the whole output.
    EXPECT_EQ(r.output.find(track, first + 1), std::string::npos) << "each problem is listed once\n" << r.output;
    EXPECT_NE(r.output.find("4 problem(s)"), std::string::npos) << r.output;
    fs::remove_all(content);
}

// The folder can come from the option or from the environment; the log file found inside shows
// which folder was used.
TEST(Wisprun, HeadlessRunUsesTheDataFolder) {
    fs::path data = TempDir("data");
    ProgramRun r = Exec({"--headless", "--frames", "30", "--seed", "7", "--data-dir", data.string()});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("30 frames"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(data / "wisprun.log"));
    fs::path fromEnv = TempDir("env");
    // No --data-dir here, so the variable alone decides.
    EXPECT_EQ(Exec({"--headless", "--seconds", "0.5"}, {"WISPRUN_DATA_DIR=" + fromEnv.string()}).status, 0);
    EXPECT_TRUE(fs::exists(fromEnv / "wisprun.log"));
    fs::remove_all(data);
    fs::remove_all(fromEnv);
}

// The edit is all or nothing. The two failing lists run first and must leave the file byte for
// byte as it was, which also gives the good list an unchanged file to start from.
TEST(WisprunManifest, AppliesOperationsOrLeavesTheFileUntouched) {
    fs::path dir = TempDir("manifest");
    fs::path manifest = dir / "AndroidManifest.xml";
    const std::string original =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- kept -->\n"
        "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\">\n"
        "    <uses-permission android:name=\"android.permission.INTERNET\" />\n</manifest>\n";
    std::ofstream(manifest) << original;
    std::ofstream(dir / "ops.json") << R"({"operations": [{"op": "create", "element": "uses-permission",
        "attributes": [{"name": "name", "type": "Android", "value": "android.permission.VIBRATE"}]}]})";
    // The first operation is valid and the second is not, so a tool that wrote as it went would
    // leave the first one's element behind.
    std::ofstream(dir / "bad.json") << R"({"operations": [{"op": "create", "element": "uses-permission",
        "attributes": [{"name": "name", "type": "Android", "value": "x"}]}, {"op": "nope", "element": "x"}]})";
    // In a raw string the escape reaches the tool as written, and its JSON parser turns it into a
    // control character that XML 1.0 cannot hold, even escaped.
    std::ofstream(dir / "control.json") << R"({"operations": [{"op": "create", "element": "uses-permission",
        "attributes": [{"name": "name", "type": "Android", "value": "x\u0002"}]}]})";
    fs::path tool = BuiltProgram("tools/wisprun-manifest");
    // Opens the file anew on each call, so it sees what the last run left on disk.
    auto read = [&] {
        std::ifstream in(manifest);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ProgramRun bad = ExecProgram(tool, {manifest.string(), (dir / "bad.json").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("unknown op"), std::string::npos) << bad.output;
    EXPECT_EQ(read(), original);
    ProgramRun control = ExecProgram(tool, {manifest.string(), (dir / "control.json").string()});
    EXPECT_EQ(control.status, 1);
    EXPECT_NE(control.output.find("cannot carry"), std::string::npos) << control.output;
    EXPECT_EQ(read(), original);
    ProgramRun ok = ExecProgram(tool, {manifest.string(), (dir / "ops.json").string()});
    EXPECT_EQ(ok.status, 0) << ok.output;
    // The comment, the declaration and the existing permission stay as they were; the new element
    // follows its sibling with the same indent, and the type "Android" becomes the android:
    // prefix.
    EXPECT_EQ(read(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- kept -->\n"
              "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\">\n"
              "    <uses-permission android:name=\"android.permission.INTERNET\" />\n"
              "    <uses-permission android:name=\"android.permission.VIBRATE\" />\n</manifest>\n");
    fs::remove_all(dir);
}
