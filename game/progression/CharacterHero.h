#pragma once
// Catalogue entry of one hero that wins unlock.
#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/characters/HeroType.h"
#include "game/run/KSBehaviour.h"

#include <string>

class CharacterHero : public KSBehaviour {
public:
    WISP_TYPE(CharacterHero, KSBehaviour)

    wisp::AssetRef<wisp::Sprite> sprite;  // portrait shown while the hero is being unlocked
    std::string label;
    HeroType hero = HeroType::Flash;
    bool unlocked = false;
};
