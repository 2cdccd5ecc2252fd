#pragma once
// The home screen before a run: play, settings, the level number, and the bonus offer (a fresh
// one, or the previous run's bonuses carried over once).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/AMenu.h"

class Bonuses;

class MenuHome : public AMenu {
public:
    WISP_TYPE(MenuHome, AMenu)

    wisp::Ref<wisp::Button> bPlay;
    wisp::Ref<wisp::Button> bSetting;
    wisp::Ref<wisp::Button> bFlash;
    wisp::Ref<wisp::Button> bHulk;
    wisp::Ref<wisp::Button> bThanos;
    wisp::Ref<wisp::Button> bSurfer;
    wisp::Ref<Bonuses> bonuses;
    wisp::Ref<wisp::Text> tLevel;  // "LEVEL n"

    void Start() override;
    void Display() override;

    // Prepares the bonus offer for the coming run; on every entry into Home.
    void Init();
    // Starts the run after a possible interstitial.
    void Play();

    int bonusAgainCounter() const { return _bonusAgainCounter; }

private:
    int _bonusAgainCounter = 0;
};
