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
    bool autopilotIdle = false;       // --autopilot idle: taps the buttons, never steers
    bool takeSpecialOffers = false;   // the autopilot plays the special levels it is offered
    std::optional<int> level;         // level counter to start on
    std::optional<int> special;       // special map id to start on
    std::optional<int> levels;        // stop after this many levels
    std::string record;               // the player's inputs are written here
    std::string replay;               // inputs are read from here instead of the player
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
