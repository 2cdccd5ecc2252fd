/*
 * Watches the game's state once per frame and acts on changes alone. Entering Playing opens an
 * entry, a following Win or Lose completes it, stores it and hands it to the listener.
 */
#include "game/autopilot/LevelLog.h"

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/progression/DataManager.h"
#include "game/run/Game.h"
#include "game/run/Map.h"

#include <cstdio>

void LevelLog::AfterFrame() {
    Game* game = KSBehaviour::GAME.Get();
    if (!game) return;
    States state = game->state();
    if (state == _last) return;
    const double now = wisp::Time::timeAsDouble();
    if (state == States::Playing) {
        // Starting over here drops a run that was left without a result.
        _current = Entry{};
        // The level counter and the special id as the run starts; a win changes both.
        _current.level = KSBehaviour::DATAMANAGER ? KSBehaviour::DATAMANAGER->GetLevel() : 0;
        _current.special = game->specialLevelId();
        _current.map = game->map() ? game->map()->entity().name() : std::string();
        // For instance, a start at 27.85 s is held here and a result at 40.20 s turns it into
        // 12.35 s.
        _current.runSeconds = now;  // start time until the result
    } else if ((state == States::Win || state == States::Lose) && !_current.map.empty()) {
        _current.result = state;
        _current.runSeconds = now - _current.runSeconds;
        _current.endTime = now;
        _entries.push_back(_current);
        // An empty map name means no run is open, so a further result without a new start adds no
        // entry.
        _current.map.clear();
        if (onEntry) onEntry(_entries.back());
    }
    _last = state;
}

int LevelLog::wins() const {
    int n = 0;
    for (const Entry& e : _entries) n += e.result == States::Win;
    return n;
}

std::string LevelLog::Describe(const Entry& e) {
    char line[256];
    std::string where = e.special >= 0 ? "special " + std::to_string(e.special) : "level " + std::to_string(e.level);
    // A line longer than 255 characters is cut to fit the buffer.
    std::snprintf(line, sizeof line, "%-10s %-12s %-4s %7.2f s (game time %.2f s)", where.c_str(), e.map.c_str(),
                  e.result == States::Win ? "win" : "lose", e.runSeconds, e.endTime);
    return line;
}
