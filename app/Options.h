#pragma once
// Command-line options of the wisprun program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;  // virtual seconds, headless
    std::optional<uint32_t> seed;
    std::string dataDir;
    bool dev = false;
    bool checkContent = false;
    bool autopilot = false;
    bool version = false;
    bool help = false;
    std::string scene = "Scenes/Game";
    std::string apiBase;
    std::string screenshot;
    std::string trace;  // event trace file, none when empty
};

// Parses argv; on a bad option returns false and sets `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
const char* UsageText();
