/*
 * Plays the losing sound when shown and sends retry, after a possible interstitial, to the Home
 * state and not straight into a run.
 */
#include "game/menus/MenuLose.h"
#include "engine/content/Reflection.h"

#include "game/menus/KitServices.h"
#include "game/run/Game.h"
#include "kit/audio/SoundManager.h"
#include "kit/core/KSManager.h"

void MenuLose::Start() {
    if (bRetry)
        OnClick(*bRetry, [] {
            kit::Interstitial("retry", [] {
                if (GAME) GAME->SetState(States::Home);
            });
        });
}

void MenuLose::Display() {
    AMenu::Display();
    if (KSMANAGER && KSMANAGER->soundManager) KSMANAGER->soundManager->PlayEffect("Lose", 1, "menu", 0.03f);
}

WISP_FIELDS(MenuLose, bRetry)
