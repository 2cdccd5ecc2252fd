// Test entry: every test program gets its own temporary data folder and a quiet log.
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("wisprun-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("WISPRUN_DATA_DIR", dir.c_str(), 1);
    wisp::Log::SetMinimumStderrLevel(wisp::LogLevel::Error);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}
