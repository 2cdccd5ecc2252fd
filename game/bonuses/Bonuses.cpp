/*
 * Offers up to two bonuses before a run, each paid for with a rewarded ad. Reset hides the buttons
 * and rebuilds the list of their bonus data, then Activate draws the pair, binds the clicks and
 * schedules the decline button. A successful reward sets the flag in the bonus manager and swaps
 * the decline button for the play button. Button and data lists share their indexes, which the two
 * slots refer to.
 */
#include "game/bonuses/Bonuses.h"
#include "engine/content/Reflection.h"

#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bonuses/BonusActivation.h"
#include "game/menus/AMenu.h"
#include "game/menus/KitServices.h"
#include "game/menus/MenuHome.h"
#include "game/run/Game.h"
#include "game/run/Map.h"
#include "game/run/Trace.h"

#include <algorithm>

using namespace wisp;

void Bonuses::Awake() {
    KSBehaviour::Awake();
    // Children inactive at this moment never become candidates.
    _bValidate.clear();
    if (bParent)
        for (Entity* child : bParent->entity().children())
            if (child->activeSelf())
                if (auto* button = child->GetComponent<Button>()) _bValidate.emplace_back(button);
    // Taking a bonus hides the decline button; this one always leads on to the run.
    if (bPlay)
        AMenu::OnClick(*bPlay, [] {
            if (GAME && GAME->menuHome) GAME->menuHome->Play();
        });
}

void Bonuses::Reset() {
    if (_bonusActive) {
        const int before = _currentTimeBonusActive++;
        // An even count returns and keeps the bonus, an odd one clears it. From 0, the first Reset
        // leaves 1 and keeps it; the next leaves 2 and clears, ready for another bonus.
        if (before % 2 == 0) return;  // carried over once
        _bonusActive = false;
    }
    GAME->bonusManager->ResetBonuses();
    _bonusInfos.clear();
    for (const Ref<Button>& button : _bValidate) {
        auto* info = button ? button->GetComponent<BonusActivation>() : nullptr;
        // A null is stored as well, to keep this list aligned with the buttons.
        _bonusInfos.emplace_back(info);
        if (info) info->Reset();
    }
    for (const Ref<Button>& button : _bValidate)
        if (button) button->entity().SetActive(false);
}

void Bonuses::Activate() {
    // Comes first because the click handlers below are bound to the slots it fills. It draws from
    // the list Reset built.
    SelectTwoBonuses();
    if (bNo) bNo->entity().SetActive(false);
    if (bPlay) bPlay->entity().SetActive(false);

    // Old handlers go first, otherwise repeated offers would stack them and one tap would ask for
    // several ads.
    for (const Ref<Button>& button : _bValidate)
        if (button) button->onClick.RemoveAll();
    if (bNo) bNo->onClick.RemoveAll();
    for (int slot = 0; slot < 2; ++slot) {
        const int index = bonusIndexes[size_t(slot)];
        if (index < 0) continue;
        // The ad's answer arrives later, so the reference is tested at the tap and again at the
        // reward.
        Ref<Bonuses> self(this);
        AMenu::OnClick(*_bValidate[size_t(index)], [self, slot] {
            if (!self) return;
            kit::Rewarded("bonus", [self, slot](bool status) {
                if (self) self->Reward(slot, status);
            });
        });
    }
    if (bNo) AMenu::OnClick(*bNo, [this] { StartRun(); });

    Trace::Event("bonus_offer",
                 {{"slot0", bonusIndexes[0] < 0 ? -1 : int(_bonusInfos[size_t(bonusIndexes[0])]->bonus)},
                  {"slot1", bonusIndexes[1] < 0 ? -1 : int(_bonusInfos[size_t(bonusIndexes[1])]->bonus)}});
    // A timer left from an earlier offer would show the decline button too soon.
    if (_pendingNo) StopRoutine(_pendingNo);
    if (bonusIndexes[0] < 0 && bonusIndexes[1] < 0) {
        ActivateNo();  // nothing to offer: the way on shows at once
        return;
    }
    _pendingNo = InvokeCallback(NO_DELAY, [this] { ActivateNo(); });
}

void Bonuses::StartRun() { GAME->SetState(States::Playing); }

void Bonuses::Reward(int slot, bool status) {
    // An ad that earned nothing leaves the offer as it was.
    if (!status) return;
    const int index = bonusIndexes[size_t(slot)];
    if (index < 0 || index >= int(_bonusInfos.size()) || !_bonusInfos[size_t(index)]) return;
    // Otherwise the timer could bring back the decline button hidden below.
    if (_pendingNo) StopRoutine(_pendingNo);
    _pendingNo = {};
    BonusActivation& info = *_bonusInfos[size_t(index)];
    GAME->bonusManager->SetBonus(info.bonus);
    info.Activated();
    Trace::Event("bonus_taken", {{"bonus", int(info.bonus)}});
    if (bNo) bNo->entity().SetActive(false);
    if (bPlay) Activate(*bPlay);
    // Tells the next Reset that there is a bonus to carry over.
    _bonusActive = true;
}

void Bonuses::ActivateLastBonus(Bonus prevBonus) {
    if (prevBonus != Bonus::None) GAME->bonusManager->SetBonus(prevBonus);
}

void Bonuses::ActivateNo() {
    if (bNo) Activate(*bNo);
}

void Bonuses::ActivatePlay() {
    if (bPlay) Activate(*bPlay);
}

void Bonuses::Activate(Button& button) {
    if (auto* text = button.GetComponentInChildren<Text>(true)) {
        // A fade still running from an earlier showing would compete with the new one for the
        // colour.
        Tween::Kill(text);
        text->color = Color(1, 1, 1, 0);
        UiTween::Color(*text, Color(1, 1, 1, 1), FADE_DURATION);
    }
    if (auto* image = button.GetComponent<Image>()) {
        Tween::Kill(image);
        image->color = Color(1, 1, 1, 0);
        UiTween::Color(*image, Color(0, 1, 0, 1), FADE_DURATION);
    }
    // Shown last, once text and image are transparent, so the button does not flash at its old
    // colour.
    button.entity().SetActive(true);
}

void Bonuses::SelectTwoBonuses() {
    bonusIndexes = {-1, -1};
    EnableBonus(0, SelectIndex());
    // Leaving out the first pick keeps the same button from filling both slots; with a single
    // eligible bonus this slot stays at -1.
    EnableBonus(1, SelectIndex(bonusIndexes[0]));
}

bool Bonuses::IsEligible(int index) const {
    const BonusActivation* info = _bonusInfos[size_t(index)].Get();
    if (!info || !_bValidate[size_t(index)]) return false;
    const Map* map = GAME ? GAME->map() : nullptr;
    // Without a map there is no exclusion list to apply.
    if (!map) return true;
    const auto& excluded = map->excludedBonus;
    return std::find(excluded.begin(), excluded.end(), int(info->bonus)) == excluded.end();
}

// Weighted draw (first entry whose running sum reaches r) over the eligible entries only, so
// it always ends.
int Bonuses::SelectIndex(int exclude) const {
    std::vector<int> eligible;
    int total = 0;
    for (int i = 0; i < int(_bonusInfos.size()); ++i)
        if (i != exclude && IsEligible(i)) {
            eligible.push_back(i);
            // Negative weights count as 0, which keeps the running sum from falling.
            total += std::max(0, _bonusInfos[size_t(i)]->chance);
        }
    if (eligible.empty()) return -1;
    const int r = total > 0 ? Random::Range(0, total) : 0;
    int sum = 0;
    for (int i : eligible) {
        sum += std::max(0, _bonusInfos[size_t(i)]->chance);
        // With weights 10 and 30, r = 10 takes the first and r = 11 the second. If the weights
        // total 0, r is 0 and the first eligible entry wins.
        if (sum >= r) return i;
    }
    return eligible.front();
}

void Bonuses::EnableBonus(int activatedBonus, int bonusIndex) {
    if (bonusIndex < 0 || _bValidate.empty()) return;  // nothing eligible: the slot stays empty
    const int idx = bonusIndex % int(_bValidate.size());
    bonusIndexes[size_t(activatedBonus)] = idx;
    Button& button = *_bValidate[size_t(idx)];
    auto* rect = button.GetComponent<RectTransform>();
    // The button moves to the slot's place by taking over its anchors; with no slot set it stays
    // where it was laid out.
    if (rect && activatedBonus < int(slots.size()) && slots[size_t(activatedBonus)]) {
        const RectTransform& slot = *slots[size_t(activatedBonus)];
        rect->anchorMin = slot.anchorMin;
        rect->anchorMax = slot.anchorMax;
        rect->anchoredPosition = slot.anchoredPosition;
    }
    button.entity().SetActive(true);
}

WISP_FIELDS(Bonuses, bParent, bNo, bPlay, slots)
