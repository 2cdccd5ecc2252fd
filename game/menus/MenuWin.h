#pragma once
// The screen after a win: fills the hero-unlock bar by one step and unlocks the hero when it is
// full; its next button goes home, at the 2nd win and every third after through the special
// level offer.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/AMenu.h"

class MenuRewardLevel;

class MenuWin : public AMenu {
public:
    WISP_TYPE(MenuWin, AMenu)

    static inline float ADD = 0.2f;
    static constexpr float FILL_DURATION = 3.0f;

    wisp::Ref<wisp::Button> bNext;
    wisp::Ref<wisp::Image> iFillBack;
    wisp::Ref<wisp::Image> iFill;
    wisp::Ref<wisp::Text> tFill;
    wisp::Ref<wisp::Entity> chracaterUnlocking;
    wisp::Ref<MenuRewardLevel> menuRewardLevel;
    wisp::Ref<wisp::Entity> winContent;

    void Start() override;
    void Update() override;
    void Display() override;

    void UnlockCharacter(float value);
    static void ScaleUp(wisp::RectTransform& rectTransform, const wisp::Vec3& scale);
    void HideNextBt();
    void Next();

    int turn() const { return _turn; }

private:
    // Unlocks the hero whose bar is full: next hero index, progress 0, the catalogue told.
    void CompleteUnlock();

    int _turn = 0;
};
