#pragma once
// The real game scene on a headless phone with the kit and quick local ads (rewarded ads earn
// after a second; no interstitial fills, so the screens move on at once). Taps screen elements
// by path under the canvas, wins runs through the in-run skip or at the finish line.
#include "support/KitFixture.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/bonuses/Bonuses.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/menus/MenuWin.h"
#include "game/progression/DataManager.h"
#include "game/run/End.h"
#include "game/run/Game.h"
#include "game/run/Map.h"

#include <algorithm>
#include <string>

class GameFixture : public KitFixture {
protected:
    static constexpr double kRewardSeconds = 1.0;

    // Starts the program on the game scene and runs until Home is built and ads are loaded.
    void Play() {
        adSettings = QuickAds();
        for (wisp::AdFormat f : {wisp::AdFormat::Interstitial, wisp::AdFormat::Rewarded, wisp::AdFormat::Banner})
            adSettings->format(f).closeAfterSeconds = 0.5;
        adSettings->interstitial.fillRate = 0;
        adSettings->rewarded.rewardAfterSeconds = kRewardSeconds;
        Launch();
        ASSERT_TRUE(wisp::SceneManager::LoadScene("Scenes/Game"));
        engine->Advance(1.0);
        ASSERT_EQ(game().state(), States::Home);
    }

    Game& game() const { return *KSBehaviour::GAME; }
    DataManager& progress() const { return *KSBehaviour::DATAMANAGER; }
    // An element of the screens, by its path under the canvas ("MenuGame/Skip").
    wisp::Entity* Ui(const std::string& path) const {
        wisp::Entity* e = game().entity().Find("UI/" + path);
        EXPECT_TRUE(e) << path;
        return e;
    }
    bool Shown(const std::string& path) const { return Ui(path)->activeInHierarchy(); }
    void TapUi(const std::string& path) { Tap(Ui(path)); }

    // The full-screen ad on screen, watched for `seconds` and closed.
    void WatchAd(double seconds = kRewardSeconds + 0.2) {
        engine->Step();
        ASSERT_TRUE(network->overlay().fullScreen);
        engine->Advance(seconds);
        CloseAdWhenPossible();
        ASSERT_FALSE(network->overlay().fullScreen);
        engine->Advance(0.3);  // the next ad loads
    }

    // From Home into the run: the home screen's play button, or the offer's decline button once
    // it has faded in.
    void StartRun() {
        if (!Shown("MenuHome/Play")) engine->Advance(Bonuses::NO_DELAY + 0.1);
        TapUi(Shown("MenuHome/Play") ? "MenuHome/Play" : "MenuHome/Bonuses/Panel/No");
        ASSERT_EQ(game().state(), States::Playing);
    }
    // Wins the run in progress with the rewarded skip and lets the unlock bar fill.
    void SkipToWin() {
        TapUi("MenuGame/Skip");
        WatchAd();
        ASSERT_EQ(game().state(), States::Win);
        engine->Advance(MenuWin::FILL_DURATION + 0.5);
    }
    // Presses Next on the win screen; true when the special level offer opened.
    bool NextOpensOffer() {
        TapUi("MenuWin/Content/Next");
        return Shown("MenuWin/RewardLevel");
    }

    // The player's runner touches the finish line's trigger. (Driving it there is the run's
    // business; runners still catch on the seams between track boxes.)
    void CrossFinish() {
        Character& runner = *KSBehaviour::PLAYER->character;
        auto* collider = runner.GetComponentInChildren<wisp::Collider>();
        ASSERT_TRUE(collider);
        game().map()->end()->OnTriggerEnter(*collider);
    }
};
