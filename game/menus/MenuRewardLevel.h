#pragma once
// The special level offer on the win screen: the next special map of a fixed rotation, shown
// with its two heroes, to play now or decline. The rotation's position is persisted.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/HeroType.h"
#include "game/menus/AMenu.h"

#include <vector>

class MenuRewardLevel : public AMenu {
public:
    WISP_TYPE(MenuRewardLevel, AMenu)

    struct HeroesType {
        HeroesType() = default;
        explicit HeroesType(std::vector<HeroType> _heroType) : heroType(std::move(_heroType)) {}
        std::vector<HeroType> heroType;
    };

    // Analytics custom event counting accepted offers.
    static constexpr int ACCEPT_EVENT = 6;

    std::vector<wisp::Ref<wisp::Image>> iHeroes;
    wisp::Ref<wisp::Button> bUnlock;
    wisp::Ref<wisp::Button> bClose;
    wisp::Ref<wisp::Text> tKind;         // what the offered map asks of the player
    std::vector<HeroesType> heroesType;  // one entry per special map id

    void Awake() override;
    void Display() override;
    void Hide() override;

    void GoSpecialLevel();
    // False when the rotation is empty: there is nothing to offer.
    bool HasOffer() const { return !heroesType.empty(); }

    int currentId() const { return _currentId; }

private:
    int _id = 0;
    int _currentId = -1;
};
