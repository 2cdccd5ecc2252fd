#pragma once
// What plays the game around the engine's frames, windowed or headless: the autopilot or a
// replayed recording in place of the player, the recording of the player's inputs, and one
// printed line per level played.
#include "Options.h"

#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/LevelLog.h"

#include <memory>
#include <optional>

class SessionDriver {
public:
    // False with `error` when a recording cannot be read or written.
    bool Open(const Options& options, std::string& error);
    // Sets the level counter or the special map the session starts on; after the scene loads,
    // before its first frame.
    void StartLevel(const Options& options) const;

    void BeforeFrame();
    void AfterFrame();
    // The session has played what it was asked to (levels, or the whole replay).
    bool done() const;
    const LevelLog& levels() const { return _levels; }

private:
    std::optional<Autopilot> _autopilot;
    std::optional<wisp::InputReplay> _replay;
    std::unique_ptr<wisp::InputRecorder> _recorder;
    LevelLog _levels;
    std::optional<int> _levelLimit;
};
