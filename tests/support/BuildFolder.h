#pragma once
// Where the programs of this build are: WISP_BINARY_DIR when ctest sets it, else found from
// the test program's own place (<build>/tests/test_x), so a test runs from any folder.
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path BuildFolder() {
    if (const char* dir = std::getenv("WISP_BINARY_DIR"); dir && *dir) return dir;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// A program of the build by its path under the build folder ("app/wisprun").
inline std::filesystem::path BuiltProgram(const std::string& path) { return BuildFolder() / path; }
