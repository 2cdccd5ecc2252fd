#include "SessionDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/progression/DataManager.h"
#include "game/run/Game.h"

#include <iostream>

using namespace wisp;

bool SessionDriver::Open(const Options& o, std::string& error) {
    if (!o.replay.empty()) {
        _replay.emplace();
        if (!_replay->Load(o.replay, error)) return false;
    } else if (o.autopilot) {
        _autopilot.emplace(o.autopilotIdle ? Autopilot::Mode::Idle : Autopilot::Mode::Steer);
        _autopilot->takeSpecialOffers = o.takeSpecialOffers;
    }
    if (!o.record.empty()) {
        _recorder = std::make_unique<InputRecorder>(o.record);
        if (!_recorder->ok()) {
            error = "cannot write " + o.record;
            return false;
        }
    }
    _levelLimit = o.levels;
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

#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "engine/core/Transform.h"
#include <cstdlib>
void SessionDriver::AfterFrame() {
    _levels.AfterFrame();
    static bool dbg = std::getenv("PILOT_DEBUG");
    if (dbg && KSBehaviour::GAME && KSBehaviour::GAME->state() == States::Playing && Time::frameCount() % 30 == 0) {
        Character& c = *KSBehaviour::PLAYER->character;
        auto p = c.transform().position();
        printf("f %d t %.2f player %.2f %.2f %.2f speed %.3f ts %.2f\n", Time::frameCount(), Time::timeAsDouble(), p.x, p.y, p.z, c.characterSpeed, Engine::Get().time().timeScale);
    }
}

bool SessionDriver::done() const {
    if (_levelLimit && int(_levels.entries().size()) >= *_levelLimit) return true;
    return _replay && _replay->finished() && Time::frameCount() >= _replay->endFrame();
}
