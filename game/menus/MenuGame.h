#pragma once
// The in-run screen: back abandons the run, skip wins it for a rewarded ad, and on special
// levels the record panel shows.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/menus/AMenu.h"

class MenuSpecialMapRecord;

class MenuGame : public AMenu {
public:
    WISP_TYPE(MenuGame, AMenu)

    wisp::Ref<wisp::Button> bBack;
    wisp::Ref<wisp::Button> bSkip;
    wisp::Ref<MenuSpecialMapRecord> menuSpecialMapRecord;

    void Start() override;
    void Update() override;
    void Display() override;
};
