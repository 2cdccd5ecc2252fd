/*
 * Wires the back and skip buttons to ads whose callbacks change the game's state, and shows the
 * record panel only on special levels. The callbacks capture nothing and test GAME again, since it
 * may be gone when the ad ends.
 */
#include "game/menus/MenuGame.h"
#include "engine/content/Reflection.h"

#include "game/menus/KitServices.h"
#include "game/menus/MenuSpecialMapRecord.h"
#include "game/run/Game.h"

void MenuGame::Start() {
    if (bBack)
        OnClick(*bBack, [] {
            kit::Interstitial("back", [] {
                if (!GAME) return;
                // Cleared before entering Home, so that state already sees an ordinary level.
                GAME->SetSpecialLevelId(-1);
                GAME->SetState(States::Home);
            });
        });
    if (bSkip)
        OnClick(*bSkip, [] {
            kit::Rewarded("skip", [](bool status) {
                // The run may have ended while the ad was on screen.
                if (status && GAME) GAME->ApplyOutcome(States::Win);
            });
        });
}

void MenuGame::Update() {
    // Asked every frame because an ad can become ready or be used up during the run.
    if (bSkip) bSkip->SetInteractable(kit::RewardedReady());
}

void MenuGame::Display() {
    AMenu::Display();
    if (!menuSpecialMapRecord) return;
    if (GAME && GAME->specialLevelId() >= 0)
        menuSpecialMapRecord->Display();
    else
        menuSpecialMapRecord->Hide();
}

WISP_FIELDS(MenuGame, bBack, bSkip, menuSpecialMapRecord)
