#pragma once
// The content catalogue: level templates (tutorial, regular, special), hero portraits and
// colours by hero type, the order in which wins unlock heroes, named effect templates. Chooses
// the regular track the next run plays.
#include "engine/content/Asset.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "game/characters/HeroType.h"
#include "game/run/KSBehaviour.h"

#include <string>
#include <vector>

class CharacterHero;

class ResourcesManager : public KSBehaviour {
public:
    WISP_TYPE(ResourcesManager, KSBehaviour)

    // A named effect template.
    struct Dictionary {
        std::string name;
        wisp::AssetRef<wisp::Template> templ;
    };

    wisp::AssetRef<wisp::Template> forceMap;
    int forceMapSpecialId = -1;
    int ignoreFirstMapRandom = 0;
    std::vector<wisp::Color> colors;
    std::vector<wisp::AssetRef<wisp::Sprite>> sprites;
    std::vector<wisp::Ref<CharacterHero>> unlockableHeros;
    wisp::AssetRef<wisp::Template> rockExplodeFX;
    int currentUnlockingIndex = 0;
    std::vector<Dictionary> templates;
    std::vector<wisp::AssetRef<wisp::Template>> maps;
    std::vector<wisp::AssetRef<wisp::Template>> mapsTuto;
    std::vector<wisp::AssetRef<wisp::Template>> specialMaps;

    // The regular map cached for the current level; cleared by the game on every win.
    wisp::AssetRef<wisp::Template> mapLast;

    // The regular map of the current level (the tutorial on level 1, then in order, then random).
    wisp::AssetRef<wisp::Template> GetMap();
    // Special map `id`, taken modulo the number of special maps; none when there are none.
    wisp::AssetRef<wisp::Template> GetSpecialMaps(int id) const;
    wisp::AssetRef<wisp::Template> GetTemplate(const std::string& name) const;
    wisp::AssetRef<wisp::Sprite> GetHeroSprite(HeroType heroType) const;
    wisp::Color GetHeroColor(HeroType heroType) const;
    void SetupUnlockHeroIndex();
    // The hero being unlocked, or null once all are.
    CharacterHero* GetCharcterTolaod() const;

    void Awake() override;

private:
    std::vector<wisp::AssetRef<wisp::Template>> _maps;
};
