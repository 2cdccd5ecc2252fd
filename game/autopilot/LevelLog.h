#pragma once
// Follows the game from outside, frame by frame, and keeps one entry per level played: which
// level and map, how it ended and how long it took in game time.
#include "game/run/States.h"

#include <functional>
#include <string>
#include <vector>

class LevelLog {
public:
    struct Entry {
        int level = 0;
        std::string map;
        int special = -1;     // special map id, -1 for a regular level
        States result = States::None;  // Win or Lose
        double runSeconds = 0;  // game time from Playing to the result
        double endTime = 0;     // game time at the result
    };

    // Called with each entry as it completes.
    std::function<void(const Entry&)> onEntry;

    // Looks at the game's state; call after each frame.
    void AfterFrame();

    const std::vector<Entry>& entries() const { return _entries; }
    int wins() const;
    // "level 2  Level01  win  12.35 s (game time 40.20 s)"
    static std::string Describe(const Entry& entry);

private:
    States _last = States::None;
    Entry _current;
    std::vector<Entry> _entries;
};
