// The wisprun program playing by itself headless: one line per level, where a session starts,
// and a recorded session replayed to the same event trace.
#include "support/BuildFolder.h"
#include "support/ProgramRun.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the built program as a separate process and judges it from outside, by its exit status, its
// printed level lines and the trace files it writes. Each run gets its own data folder inside the
// test's folder, so progress saved by one run can't change where another starts. The replay test
// depends on order: the first run writes the recording that the second one plays back.
class ProgramTest : public TestFolder {
protected:
    ProgramRun Wisprun(std::vector<std::string> args, const std::string& data) {
        args.insert(args.end(), {"--data-dir", (folder / data).string()});
        return ExecProgram(BuiltProgram("app/wisprun"), args, {}, 300);
    }
    // Binary mode keeps the bytes as written, so two traces can be compared exactly. A file that
    // can't be opened reads as an empty string.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // The printed lines of the levels played.
    static std::vector<std::string> LevelLines(const std::string& output) {
        std::istringstream in(output);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("level ", 0) == 0 || line.rfind("special ", 0) == 0) lines.push_back(line);
        return lines;
    }
};

}  // namespace

TEST_F(ProgramTest, AutopilotSessionPrintsALinePerLevelAndReplayGivesTheSameTrace) {
    const fs::path record = folder / "inputs.jsonl", first = folder / "first.jsonl", again = folder / "again.jsonl";
    ProgramRun played = Wisprun({"--headless", "--autopilot", "--levels", "3", "--seed", "11", "--record",
                                 record.string(), "--trace", first.string()},
                                "played");
    ASSERT_EQ(played.status, 0) << played.output;
    std::vector<std::string> levels = LevelLines(played.output);
    ASSERT_EQ(levels.size(), 3u) << played.output;
    // The prefix pins the number, the map and the outcome, column padding included. The tutorial
    // takes level 1, so level 2 plays Level01.
    EXPECT_EQ(levels[0].rfind("level 1    Tutorial     win", 0), 0u) << levels[0];
    EXPECT_EQ(levels[1].rfind("level 2    Level01      win", 0), 0u) << levels[1];
    EXPECT_NE(played.output.find("x real time"), std::string::npos);

    // The recording holds the drags and taps; played back on a fresh install with the same
    // seed, the same run follows, event for event.
    EXPECT_NE(Read(record).find("\"input\":\"pointer_move\""), std::string::npos);
    // No level count or autopilot is passed here: the input comes from the recording. The seed
    // must match the first run's, or the random draws could differ and the recorded taps would no
    // longer fit.
    ProgramRun replayed = Wisprun({"--replay", record.string(), "--seed", "11", "--trace", again.string()}, "replayed");
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(LevelLines(replayed.output), levels);
    const std::string trace = Read(first);
    // These searches also show that the first trace has content; without them, two empty files
    // would pass the final comparison.
    EXPECT_NE(trace.find("\"state\":\"Win\""), std::string::npos);
    // An interstitial shown and closed on the way, through the kit's observer events.
    EXPECT_NE(trace.find("\"event\":\"ad_displayed\",\"kind\":\"interstitial\""), std::string::npos);
    EXPECT_NE(trace.find("\"event\":\"ad_completed\",\"kind\":\"interstitial\""), std::string::npos);
    EXPECT_EQ(Read(again), trace);
}

TEST_F(ProgramTest, SessionsStartWhereAsked) {
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    } cases[] = {
        {{"--level", "5"}, "level 5    Level04      win"},
        {{"--special", "0"}, "special 0  SpecialRun"},
        {{"--level", "3", "--autopilot", "idle"}, "level 3    Level02      lose"},
    };
    int n = 0;
    for (Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--autopilot", "--levels", "1", "--seed", "3"};
        // The case's arguments come after the common ones, so in the last case "--autopilot idle"
        // follows a plain "--autopilot", and the expected loss shows that idle took effect.
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramRun r = Wisprun(args, "start" + std::to_string(n++));
        ASSERT_EQ(r.status, 0) << r.output;
        std::vector<std::string> levels = LevelLines(r.output);
        ASSERT_EQ(levels.size(), 1u) << r.output;
        EXPECT_EQ(levels[0].rfind(c.firstLine, 0), 0u) << levels[0];
    }
}

TEST_F(ProgramTest, ReplayOfAMissingOrBrokenRecordingFails) {
    EXPECT_EQ(Wisprun({"--replay", (folder / "none.jsonl").string()}, "missing").status, 1);
    std::ofstream(folder / "broken.jsonl") << "{\"frame\":3,\"input\":\"pointer_down\"}\n";
    ProgramRun broken = Wisprun({"--replay", (folder / "broken.jsonl").string()}, "broken");
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.output.find("broken.jsonl:1"), std::string::npos) << broken.output;
}
