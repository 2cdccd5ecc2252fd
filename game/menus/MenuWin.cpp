/*
 * Shows the win screen, fills the progress bar of the next hero and decides where Next leads.
 * Display first settles a bar left full, then UnlockCharacter stores the new progress and animates
 * towards it; Next stays hidden until that ends, and a full bar triggers CompleteUnlock. `_turn`
 * counts presses of Next so that a special level offer comes up only on some wins.
 */
#include "game/menus/MenuWin.h"
#include "engine/content/Reflection.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTween.h"
#include "game/menus/KitServices.h"
#include "game/menus/MenuRewardLevel.h"
#include "game/progression/CharacterHero.h"
#include "game/progression/DataManager.h"
#include "game/progression/ResourcesManager.h"
#include "game/run/Game.h"
#include "game/run/Trace.h"
#include "kit/audio/SoundManager.h"
#include "kit/core/KSManager.h"

using namespace wisp;

void MenuWin::Start() {
    if (bNext) OnClick(*bNext, [this] { Next(); });
}

void MenuWin::Update() {
    if (IsInterstitialOrRewardedVisible() || !tFill || !iFill) return;
    // Reads the bar while it moves, so the number climbs with it; a fill of 0.5 shows "50%".
    tFill->text = std::to_string(int(iFill->fillAmount() * 100)) + "%";
}

void MenuWin::Display() {
    AMenu::Display();
    if (KSMANAGER && KSMANAGER->soundManager) KSMANAGER->soundManager->PlayEffect("Win", 1, "menu", 0.03f);
    // A full bar whose unlock did not run (the process ended during the fill) unlocks now.
    if (DATAMANAGER->GetCharacterUnlock() >= 1) CompleteUnlock();
    if (chracaterUnlocking) chracaterUnlocking->SetActive(true);
    UnlockCharacter(ADD);
}

void MenuWin::CompleteUnlock() {
    DATAMANAGER->ResetCharacterUnlock();
    // The index moves on before the resources manager sets up the next hero to unlock.
    DATAMANAGER->SetHeroIndex(DATAMANAGER->GetHeroIndex() + 1);
    RESOURCESMANAGER->SetupUnlockHeroIndex();
    Trace::Event("hero_unlocked", {{"heroIndex", DATAMANAGER->GetHeroIndex()}});
}

void MenuWin::UnlockCharacter(float value) {
    HideNextBt();
    CharacterHero* hero = RESOURCESMANAGER->GetCharcterTolaod();
    // With no hero left to unlock there is no fill to wait for, so Next appears at once.
    if (!hero) {
        if (chracaterUnlocking) chracaterUnlocking->SetActive(false);
        if (bNext) ScaleUp(*bNext->GetComponent<RectTransform>(), Vec3(1));
        return;
    }
    if (chracaterUnlocking) chracaterUnlocking->SetActive(true);
    if (iFillBack) iFillBack->sprite = hero->sprite;
    iFill->sprite = hero->sprite;
    Tween::Kill(iFill.Get());
    // The bar starts at the old progress; the store is then updated and read again as the target
    // of the tween.
    iFill->SetFillAmount(DATAMANAGER->GetCharacterUnlock());
    DATAMANAGER->AddCharacterUnlock(value);
    Ref<MenuWin> self(this);
    UiTween::Fill(*iFill, DATAMANAGER->GetCharacterUnlock(), FILL_DURATION).OnComplete([self] {
        if (!self) return;
        if (self->bNext) ScaleUp(*self->bNext->GetComponent<RectTransform>(), Vec3(1));
        // Unlocking waits for the end of the fill. If the process stops before that, the next
        // Display does it.
        if (DATAMANAGER->GetCharacterUnlock() >= 1) self->CompleteUnlock();
    });
}

void MenuWin::ScaleUp(RectTransform& rectTransform, const Vec3& scale) {
    Transform* t = &rectTransform.transform();
    // A tween still running on the button would fight the new one over its scale.
    Tween::Kill(t);
    Tween::Scale(*t, scale, 0.15f).SetEase(Ease::Linear).OnComplete([t] {
        Tween::PunchScale(*t, Vec3(0.25f), 0.15f, 1, 1);
    });
}

void MenuWin::HideNextBt() {
    if (!bNext) return;
    // Without this, an unfinished ScaleUp could bring the button back during the fill.
    Tween::Kill(&bNext->transform());
    bNext->transform().SetLocalScale(Vec3(0));
}

void MenuWin::Next() {
    // An offer turn sets `_turn` to -1; the next two presses go home and raise it to 0 and then 1,
    // and the third press is an offer turn again.
    if (_turn <= 0) {
        Ref<MenuWin> self(this);
        kit::Interstitial("next", [self] {
            if (GAME) GAME->SetState(States::Home);
            if (self) self->_turn += 1;
        });
        return;
    }
    _turn = -1;
    if (!menuRewardLevel || !menuRewardLevel->HasOffer()) {
        // An empty rotation skips the offer; its turn goes home like the others.
        kit::Interstitial("next", [] {
            if (GAME) GAME->SetState(States::Home);
        });
        return;
    }
    // MenuRewardLevel::Hide switches this content on again.
    if (winContent) winContent->SetActive(false);
    menuRewardLevel->Display();
}

WISP_FIELDS(MenuWin, bNext, iFillBack, iFill, tFill, chracaterUnlocking, menuRewardLevel, winContent)
