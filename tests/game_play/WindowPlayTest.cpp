// The real desktop window under X, played with synthetic mouse events (xdotool): from the
// home screen through a steered run to the win, and Next to the second level. The game's
// event trace tells the test where the game is.
#include "PlayFixture.h"

#include "support/BuildFolder.h"
#include "support/BackgroundProgram.h"
#include "support/ProgramRun.h"
#include "support/TestDisplay.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr float kPhoneWidth = 1080, kPhoneHeight = 2340;

class WindowPlayTest : public PlayFixture {
protected:
    // Where a button's middle is on the phone screen, as fractions from the top left.
    wisp::Vec2 Spot(const wisp::Button* button) const {
        wisp::Vec2 c = button->entity().GetComponent<wisp::RectTransform>()->ScreenRect().center();
        return {c.x / kPhoneWidth, 1 - c.y / kPhoneHeight};
    }
    static std::string Xdotool(const std::vector<std::string>& args) {
        ProgramRun r = ExecProgram("/usr/bin/xdotool", args, {}, 20);
        EXPECT_EQ(r.status, 0) << "xdotool " << args.front() << ": " << r.output;
        return r.output;
    }
    // The window's place on the X screen, and the phone screen fitted inside it.
    void FindWindow(pid_t pid) {
        std::string id = Xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(pid)});
        window = id.substr(0, id.find('\n'));
        std::istringstream geometry(Xdotool({"getwindowgeometry", "--shell", window}));
        int width = 0, height = 0;
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
        }
        ASSERT_GT(width, 0);
        scale = std::min(width / kPhoneWidth, height / kPhoneHeight);
        offset = {(width - kPhoneWidth * scale) / 2, (height - kPhoneHeight * scale) / 2};
    }
    // Window pixels of a point given as fractions of the phone screen.
    std::vector<std::string> At(wisp::Vec2 spot) const {
        return {std::to_string(int(offset.x + spot.x * kPhoneWidth * scale)),
                std::to_string(int(offset.y + spot.y * kPhoneHeight * scale))};
    }
    void MoveTo(wisp::Vec2 spot) {
        std::vector<std::string> args = {"mousemove", "--window", window};
        for (const std::string& a : At(spot)) args.push_back(a);
        Xdotool(args);
    }
    void Click(wisp::Vec2 spot) {
        MoveTo(spot);
        Xdotool({"click", "1"});
    }
    // A finger put down at `from`, moved across in small steps to `to`, and lifted.
    void Drag(wisp::Vec2 from, wisp::Vec2 to) {
        MoveTo(from);
        Xdotool({"mousedown", "1"});
        for (int i = 1; i <= 8; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            MoveTo(from + (to - from) * (float(i) / 8));
        }
        Xdotool({"mouseup", "1"});
    }
    // Waits (real time) until the trace file holds `text`.
    bool WaitForTrace(const fs::path& file, const std::string& text, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            std::ifstream in(file);
            std::string all((std::istreambuf_iterator<char>(in)), {});
            if (all.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string window;
    float scale = 1;
    wisp::Vec2 offset{0};
};

}  // namespace

TEST_F(WindowPlayTest, MouseDragsAndClicksPlayTheWindowFromHomeToAWin) {
    WISP_REQUIRE_DISPLAY();
    if (!fs::exists("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed (tools/install-deps.sh installs it)";
    // Where the buttons are drawn, from the same screens laid out on the phone here.
    Start();
    const wisp::Vec2 play = Spot(game().menuHome->bPlay.Get());
    const wisp::Vec2 next = Spot(game().menuWin->bNext.Get());
    Quit();

    const fs::path trace = folder / "trace.jsonl", said = folder / "output.txt";
    BackgroundProgram program(BuiltProgram("app/wisprun"),
                              {"--seconds", "60", "--seed", "5", "--data-dir", (folder / "data").string(), "--trace",
                               trace.string()},
                              said, {"ALSOFT_DRIVERS=null"});
    FindWindow(program.pid());
    ASSERT_TRUE(WaitForTrace(trace, "\"state\":\"Home\"", 20));

    Click(play);
    ASSERT_TRUE(WaitForTrace(trace, "\"state\":\"Playing\"", 10));
    // Steer a little to the right and back again: the tutorial's straight track stays ahead.
    Drag({0.5f, 0.6f}, {0.56f, 0.6f});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Drag({0.5f, 0.6f}, {0.44f, 0.6f});
    ASSERT_TRUE(WaitForTrace(trace, "\"state\":\"Win\"", 40));
    ASSERT_TRUE(WaitForTrace(trace, "\"event\":\"finish\",\"runner\":\"Ghost\",\"player\":true", 1));

    // The next button shows once the unlock bar has filled.
    bool home = false;
    for (int i = 0; i < 20 && !home; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Click(next);
        home = WaitForTrace(trace, "\"state\":\"Home\",\"level\":2", 0.5);
    }
    EXPECT_TRUE(home) << "Next never led home";
}
