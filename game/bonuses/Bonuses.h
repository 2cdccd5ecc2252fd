#pragma once
// The pre-run bonus offer on the home screen: two bonus buttons drawn by weight, each obtained
// by watching a rewarded ad; a decline button fades in after a short wait. An obtained bonus
// holds for its run and is carried over once to the next.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/bonuses/BonusManager.h"
#include "game/run/KSBehaviour.h"

#include <array>
#include <vector>

class BonusActivation;

class Bonuses : public KSBehaviour {
public:
    WISP_TYPE(Bonuses, KSBehaviour)

    static constexpr float NO_DELAY = 1.5f;
    static constexpr float FADE_DURATION = 1.5f;

    wisp::Ref<wisp::Transform> bParent;
    wisp::Ref<wisp::Button> bNo;
    wisp::Ref<wisp::Button> bPlay;
    // Where the two offered buttons stand (slot 0, slot 1).
    std::vector<wisp::Ref<wisp::RectTransform>> slots;
    // `_bValidate` indexes of the offered buttons; -1 for a slot left empty.
    std::array<int, 2> bonusIndexes{-1, -1};

    void Awake() override;

    // On every entry into Home, before anything else.
    void Reset();
    // Draws and shows a fresh offer.
    void Activate();
    void ActivateLastBonus(Bonus prevBonus);
    void ActivateNo();
    void ActivatePlay();
    // Reveals a button with a fade-in.
    void Activate(wisp::Button& button);

    void SelectTwoBonuses();
    // Weighted draw among the buttons the current map allows and `exclude` is not; -1 if none.
    int SelectIndex(int exclude = -1) const;
    void EnableBonus(int activatedBonus, int bonusIndex);

    bool bonusActive() const { return _bonusActive; }
    const std::vector<wisp::Ref<wisp::Button>>& buttons() const { return _bValidate; }

private:
    bool IsEligible(int index) const;
    void Reward(int slot, bool status);
    void StartRun();

    std::vector<wisp::Ref<wisp::Button>> _bValidate;
    std::vector<wisp::Ref<BonusActivation>> _bonusInfos;
    bool _bonusActive = false;
    int _currentTimeBonusActive = 0;
    wisp::RoutineHandle _pendingNo;
};
