#pragma once
// The screen after a loss: retry rebuilds the level.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/menus/AMenu.h"

class MenuLose : public AMenu {
public:
    WISP_TYPE(MenuLose, AMenu)

    wisp::Ref<wisp::Button> bRetry;

    void Start() override;
    void Display() override;
};
