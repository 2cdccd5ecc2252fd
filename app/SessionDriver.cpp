/*
 * Chooses the source of input, counts finished levels and tells the frame loop when to stop. Open
 * comes first, StartLevel once the scene's objects exist, then the two frame hooks around each
 * engine frame.
 */
#include "SessionDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/progression/DataManager.h"
#include "game/run/Game.h"

#include <iostream>

using namespace wisp;

bool SessionDriver::Open(const Options& o, std::string& error) {
    // A replay takes precedence: if both are requested, no autopilot is created.
    if (!o.replay.empty()) {
        _replay.emplace();
        if (!_replay->Load(o.replay, error)) return false;
    } else if (o.autopilot) {
        _autopilot.emplace(o.autopilotIdle ? Autopilot::Mode::Idle : Autopilot::Mode::Steer);
        _autopilot->takeSpecialOffers = o.takeSpecialOffers;
        _autopilot->takeBonusOffers = o.takeSpecialOffers;
    }
    if (!o.record.empty()) {
        _recorder = std::make_unique<InputRecorder>(o.record);
        if (!_recorder->ok()) {
            error = "cannot write " + o.record;
            return false;
        }
    }
    _levelLimit = o.levels;
    // Flushes after each level, so the line appears at once even when output goes to a file or
    // pipe.
    _levels.onEntry = [](const LevelLog::Entry& entry) { std::cout << LevelLog::Describe(entry) << std::endl; };
    return true;
}

void SessionDriver::StartLevel(const Options& o) const {
    Engine& engine = Engine::Get();
    if (o.level)
        if (auto* progress = engine.FindObjectOfType<DataManager>()) progress->SetLevel(*o.level);
    if (o.special)
        if (auto* game = engine.FindObjectOfType<Game>()) game->SetSpecialLevelId(*o.special);
}

void SessionDriver::BeforeFrame() {
    if (_replay) _replay->BeforeFrame();
    if (_autopilot) _autopilot->BeforeFrame();
}

void SessionDriver::AfterFrame() { _levels.AfterFrame(); }

// With neither a level limit nor a replay this stays false, and the loop needs another way to end.
// A replay must have finished its inputs and also reached its end frame.
bool SessionDriver::done() const {
    if (_levelLimit && int(_levels.entries().size()) >= *_levelLimit) return true;
    return _replay && _replay->finished() && Time::frameCount() >= _replay->endFrame();
}
