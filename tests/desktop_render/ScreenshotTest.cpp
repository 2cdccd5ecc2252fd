// wisprun --screenshot: the program opens its window, draws, writes the PNG and ends.
#include "support/TestDisplay.h"

#include "engine/desktop/PhoneScreen.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path Program() {
    const char* dir = std::getenv("WISP_BINARY_DIR");
    return fs::path(dir ? dir : ".") / "app" / "wisprun";
}

// The first byte is widened before the shift, since as a signed int a value from 0x80 up would not
// fit. 00 00 02 1C gives 540.
uint32_t BigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

TEST(Screenshot, WisprunWritesAPngOfTheWindowSize) {
    WISP_REQUIRE_DISPLAY();
    ASSERT_TRUE(fs::exists(Program())) << "build wisprun first: " << Program();
    // The process id keeps runs at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("wisprun-shot-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path png = dir / "shot.png";

    fs::path output = dir / "output.txt"; // what the program said, for a failure message
    pid_t pid = fork();
    // In the child, both output streams go to the file before the program takes over, so the
    // parent can read them once waitpid returns.
    if (pid == 0) {
        int log = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::string program = Program().string(), file = png.string(), data = (dir / "data").string();
        execl(program.c_str(), program.c_str(), "--screenshot", file.c_str(), "--frames", "5", "--data-dir",
              data.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers copied from the test process,
        // and 127 makes the status check fail.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream said(output);
    std::string text((std::istreambuf_iterator<char>(said)), {});
    // The exit status has a meaning only after a normal exit, so this comes first.
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;

    std::ifstream in(png, std::ios::binary);
    ASSERT_TRUE(in) << "no PNG at " << png << "\n" << text;
    // 8 signature bytes, 4 of chunk length and 4 of the IHDR name come before the width at 16 and
    // the height at 20.
    std::array<unsigned char, 24> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    ASSERT_EQ(in.gcount(), 24);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header.data()) + 1, 3), "PNG");
    // The default window for this display (half the phone's 1080 x 2340 on a tall one).
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // This process starts video only to ask for the display's usable area.
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(0, &usable);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    int width = 0, height = 0;
    wisp::PhoneScreen::DefaultWindowSize(usable.w, usable.h, width, height);
    EXPECT_EQ(BigEndian(&header[16]), uint32_t(width));
    EXPECT_EQ(BigEndian(&header[20]), uint32_t(height));
    fs::remove_all(dir);
}

}  // namespace
