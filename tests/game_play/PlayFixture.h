#pragma once
// The real game scene and content on a headless phone with the real kit, played from outside:
// buttons tapped where they are drawn, the autopilot steering along the racing line, the
// event trace in memory and a log of the levels played.
#include "support/KitFixture.h"

#include "engine/content/Template.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/LevelLog.h"
#include "game/bonuses/Bonuses.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuHome.h"
#include "game/menus/MenuLose.h"
#include "game/menus/MenuWin.h"
#include "game/progression/DataManager.h"
#include "game/progression/DifficultyManager.h"
#include "game/progression/ResourcesManager.h"
#include "game/run/Game.h"
#include "game/run/Map.h"
#include "game/run/Trace.h"
#include "game/trace/KitEventTrace.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

class PlayFixture : public KitFixture {
protected:
    void TearDown() override {
        Trace::Close();
        KitFixture::TearDown();
    }

    // Starts the program on the game scene and runs its first frame (Home).
    void Start() {
        Launch();
        KitEventTrace::Attach(hub());
        Trace::Capture(trace);
        ASSERT_TRUE(wisp::SceneManager::LoadScene("Scenes/Game"));
        Frame();
        ASSERT_EQ(game().state(), States::Home);
    }

    // One frame with the autopilot's input (when one is set) and the level log.
    void Frame() {
        if (pilot) pilot->BeforeFrame();
        engine->Step();
        levels.AfterFrame();
    }
    // Runs frames until `done` holds or `seconds` of virtual time have passed; true if it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    bool RunUntilState(States state, double seconds) {
        return RunUntil([&] { return game().state() == state; }, seconds);
    }
    // The run in progress played to its outcome (Win or Lose) by `mode`.
    States PlayOut(Autopilot::Mode mode, double seconds = 180) {
        Autopilot runner(mode);
        pilot = &runner;
        RunUntil([&] { return game().state() == States::Win || game().state() == States::Lose; }, seconds);
        pilot = nullptr;
        return game().state();
    }

    // From Home into the run with `home` tapping the buttons and watching the ads; true once playing.
    bool StartRun(Autopilot& home, double seconds = 40) {
        pilot = &home;
        const bool playing = RunUntilState(States::Playing, seconds);
        pilot = nullptr;
        return playing;
    }

    // Taps a button where it is drawn, once it is there to be tapped.
    void TapWhenShown(const wisp::Button* button, double seconds = 10) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(RunUntil(
            [&] {
                return button->IsInteractable() && button->transform().localScale().x >= 0.99f;
            },
            seconds))
            << button->entity().name() << " never showed";
        Tap(&button->entity());
    }
    // From Home into the run, through the play button or the bonus offer's decline button.
    void TapPlay() {
        MenuHome& home = *game().menuHome;
        bool offer = home.bonuses && home.bonuses->entity().activeInHierarchy();
        TapWhenShown(offer ? home.bonuses->bNo.Get() : home.bPlay.Get());
    }

    // Builds level `level` afresh at MEDIUM, as the first level after a launch would be.
    void BuildLevel(int level) {
        if (game().state() == States::Home) game().SetState(States::Playing);  // Home again rebuilds nothing
        progress().SetLevel(level);
        progress().SetDifficulty(int(Difficulty::MEDIUM));
        game().adaptativeZone = 0;
        KSBehaviour::RESOURCESMANAGER->mapLast = nullptr;
        game().SetState(States::Home);
        Frame();
    }

    Game& game() const { return *KSBehaviour::GAME; }
    DataManager& progress() const { return *KSBehaviour::DATAMANAGER; }
    std::string mapName() const { return game().map()->entity().name(); }

    std::vector<std::string> TraceLines(const std::string& text) const {
        std::istringstream in(trace.str());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos) lines.push_back(line);
        return lines;
    }
    // The game time of a trace line.
    static double TimeOf(const std::string& line) {
        size_t at = line.find("\"time\":");
        return at == std::string::npos ? -1 : std::stod(line.substr(at + 7));
    }

    std::ostringstream trace;
    Autopilot* pilot = nullptr;
    LevelLog levels;
};
