/*
 * Runs the home screen and decides in Init between a fresh bonus offer and last run's bonuses. The
 * play button and the offer exclude each other: Init shows one and hides the other.
 */
#include "game/menus/MenuHome.h"
#include "engine/content/Reflection.h"

#include "game/bonuses/BonusManager.h"
#include "game/bonuses/Bonuses.h"
#include "game/menus/KitServices.h"
#include "game/progression/DataManager.h"
#include "game/run/Game.h"
#include "game/run/Trace.h"
#include "kit/core/KSManager.h"
#include "kit/settings/SettingManager.h"

void MenuHome::Start() {
    if (bPlay) OnClick(*bPlay, [this] { Play(); });
    if (bSetting)
        OnClick(*bSetting, [] {
            if (KSMANAGER && KSMANAGER->settingManager) KSMANAGER->settingManager->Show();
        });
}

void MenuHome::Display() {
    AMenu::Display();
    // The number shown never falls below the default level, even if the stored one does.
    if (tLevel && DATAMANAGER)
        tLevel->text =
            kit::Text("LEVEL") + " " + std::to_string(std::max(DATAMANAGER->GetLevel(), DataManager::DEFAULT_LEVEL));
}

void MenuHome::Init() {
    bonuses->Reset();
    Bonus prevBonus = Bonus::None;
    Bonus prevBonus2 = Bonus::None;
    // At or below the default level HasBonus is not called, so both bonuses stay None. Above it, a
    // counter of 0 lets held bonuses carry over and becomes 1; the next entry then gets a fresh
    // offer, which sets it back to 0.
    const bool carryOver = DATAMANAGER->GetLevel() <= DataManager::DEFAULT_LEVEL ||
                           (_bonusAgainCounter <= 0 && GAME->bonusManager->HasBonus(prevBonus, prevBonus2));
    if (carryOver) {
        ++_bonusAgainCounter;
        bonuses->ActivateLastBonus(prevBonus);
        bonuses->ActivateLastBonus(prevBonus2);
        bonuses->entity().SetActive(false);
        if (bPlay) bPlay->entity().SetActive(true);
        Trace::Event("bonus_carry", {{"bonus1", int(prevBonus)}, {"bonus2", int(prevBonus2)}});
        return;
    }
    bonuses->entity().SetActive(true);
    if (bPlay) bPlay->entity().SetActive(false);
    _bonusAgainCounter = 0;
    bonuses->Activate();
}

void MenuHome::Play() {
    // The callback captures no menu pointer, so it does not depend on this screen still existing.
    kit::Interstitial("play", [] {
        if (GAME) GAME->SetState(States::Playing);
    });
}

WISP_FIELDS(MenuHome, bPlay, bSetting, bFlash, bHulk, bThanos, bSurfer, bonuses, tLevel)
