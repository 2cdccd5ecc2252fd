#pragma once
// An X display for tests that open windows: the one in DISPLAY when set, otherwise a private
// Xvfb started on a free display number for this test program (stopped when it exits).
#include <string>

namespace wisp::test {

// True with DISPLAY set once a display is up; otherwise false and `reason` says why.
bool EnsureDisplay(std::string& reason);

}  // namespace wisp::test

// Skips the test (not fails it) where no X server can run.
#define WISP_REQUIRE_DISPLAY()                                                                      \
    do {                                                                                            \
        std::string why_;                                                                           \
        if (!wisp::test::EnsureDisplay(why_)) GTEST_SKIP() << "no X server can run here: " << why_; \
    } while (0)
