/*
 * Keeps one bonus button in step with rewarded ad readiness, checked per update, and switches its
 * look between plain and obtained. The image, button and mark are each optional.
 */
#include "game/bonuses/BonusActivation.h"
#include "engine/content/Reflection.h"

#include "game/menus/KitServices.h"

void BonusActivation::Awake() {
    KSBehaviour::Awake();
    _image = GetComponent<wisp::Image>();
    _bt = GetComponent<wisp::Button>();
}

void BonusActivation::Update() {
    // While an ad is showing, the button keeps the state it had.
    if (IsInterstitialOrRewardedVisible()) return;
    AssignInteractable();
}

void BonusActivation::AssignInteractable() {
    if (_bt) _bt->SetInteractable(kit::RewardedReady());
}

void BonusActivation::Activated() {
    if (_image) _image->color = _greenColor;
    if (active) active->SetActive(true);
}

void BonusActivation::Reset() {
    if (_image) _image->color = wisp::Color(1, 1, 1, 1);
    if (active) active->SetActive(false);
}

WISP_FIELDS(BonusActivation, bonus, chance, active)
