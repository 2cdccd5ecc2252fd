// The event trace: one JSON object per line with the frame and game time, and the same bytes
// for the same seed and inputs.
#include "RunFixture.h"

#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"

#include <nlohmann/json.hpp>

using namespace wisp;

namespace {
class TraceTest : public RunFixture {
protected:
    // A short session: play, steer, cross the line, win, back to Home.
    std::string Session(uint32_t seed) {
        trace.str("");
        Quit();
        Preferences::DeleteAll();  // a first launch every time
        Random::Seed(seed);
        Start();
        Play();
        engine->Advance(0.5);
        DragBy(-30);
        engine->Advance(0.5);
        JumpToFinish(runner());
        engine->Advance(2);
        Home();
        return trace.str();
    }
};
}  // namespace

TEST_F(TraceTest, SameSeedAndInputsGiveTheSameBytes) {
    std::string first = Session(42);
    std::string second = Session(42);
    EXPECT_EQ(first, second);
    EXPECT_GE(StateEvents("Win"), 1);
}

TEST_F(TraceTest, EveryLineIsAnEventWithFrameAndTime) {
    std::string text = Session(7);
    std::istringstream in(text);
    int lines = 0;
    int lastFrame = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        nlohmann::json event = nlohmann::json::parse(line);
        ASSERT_TRUE(event["frame"].is_number_integer()) << line;
        ASSERT_TRUE(event["time"].is_number()) << line;
        ASSERT_TRUE(event["event"].is_string()) << line;
        EXPECT_GE(event["frame"].get<int>(), lastFrame);
        lastFrame = event["frame"];
        if (event["event"] == "state") {
            EXPECT_TRUE(event.contains("level") && event.contains("map") && event.contains("special")) << line;
        }
    }
    EXPECT_GT(lines, 5);
    EXPECT_EQ(TraceCount("\"event\":\"finish\",\"runner\":\"Ghost\",\"player\":true,\"state\":\"Playing\""), 1);
}

TEST_F(TraceTest, NothingIsWrittenWhenClosed) {
    Trace::Close();
    EXPECT_FALSE(Trace::enabled());
    Trace::Event("ignored", {{"n", 1}});
    EXPECT_TRUE(trace.str().empty());
}
