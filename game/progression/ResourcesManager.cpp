/*
 * Answers lookups into the catalogue's lists and picks the map for the stored level. Awake copies
 * the regular maps and reads the unlocking index from saved progress, so it must run before GetMap
 * can use a regular map. GetMap keeps its choice in `mapLast`, which holds a random pick steady
 * until that field is cleared. Hero and template lookups that find nothing return a null asset or
 * a default colour.
 */
#include "game/progression/ResourcesManager.h"
#include "engine/content/Reflection.h"

#include "engine/core/Random.h"
#include "game/progression/CharacterHero.h"
#include "game/progression/DataManager.h"

#include <algorithm>

using namespace wisp;

namespace wisp::reflect {
// {"name": "JumpEffect", "template": "Effects/Jump"}
template <>
struct Traits<ResourcesManager::Dictionary> {
    static const char* Name() { return "named template"; }
    // Returns an empty string on success and otherwise the error, prefixed with the key that
    // failed.
    static std::string Read(ResourcesManager::Dictionary& m, const Json& v, LoadContext& ctx) {
        if (!v.is_object() || !v.contains("name") || !v.contains("template"))
            return "expected {\"name\": ..., \"template\": ...}";
        if (std::string err = Traits<std::string>::Read(m.name, v["name"], ctx); !err.empty()) return "name: " + err;
        if (std::string err = Traits<AssetRef<Template>>::Read(m.templ, v["template"], ctx); !err.empty())
            return "template: " + err;
        return "";
    }
};
}  // namespace wisp::reflect

void ResourcesManager::Awake() {
    KSBehaviour::Awake();
    // GetMap reads this copy, so later changes to `maps` do not reach it.
    _maps = maps;
    SetupUnlockHeroIndex();
}

AssetRef<Template> ResourcesManager::GetMap() {
    if (mapLast) return mapLast;
    // A stored level below the first reads as the first.
    const int level = std::max(DATAMANAGER->GetLevel(), DataManager::DEFAULT_LEVEL);
    const int n = int(_maps.size());
    const int i = level - 1;
    // Only the first tutorial is played; with none, level 1 falls through to the first regular
    // map.
    if (i == 0 && !mapsTuto.empty()) {
        mapLast = mapsTuto[0];
        return mapLast;
    }
    if (n == 0) return nullptr;
    // With 5 maps and ignoreFirstMapRandom 2, level 5 plays index 4 and level 6 draws from 2 up to
    // but not including 5. The clamp keeps that range from being empty.
    const int index = i < n ? i : Random::Range(std::clamp(ignoreFirstMapRandom, 0, n - 1), n);
    mapLast = _maps[size_t(index)];
    return mapLast;
}

AssetRef<Template> ResourcesManager::GetSpecialMaps(int id) const {
    const int n = int(specialMaps.size());
    if (n == 0) return nullptr;
    // The second modulo handles negative ids: with 3 maps, -1 gives remainder -1, then 2, while 4
    // gives 1.
    return specialMaps[size_t(((id % n) + n) % n)];
}

AssetRef<Template> ResourcesManager::GetTemplate(const std::string& name) const {
    // When two entries share a name, the first one wins.
    for (const Dictionary& d : templates)
        if (d.name == name) return d.templ;
    return nullptr;
}

AssetRef<Sprite> ResourcesManager::GetHeroSprite(HeroType heroType) const {
    const int i = int(heroType);
    return i >= 0 && i < int(sprites.size()) ? sprites[size_t(i)] : nullptr;
}

Color ResourcesManager::GetHeroColor(HeroType heroType) const {
    const int i = int(heroType);
    return i >= 0 && i < int(colors.size()) ? colors[size_t(i)] : Color(1);
}

// A stored index outside the list is clamped to it: past the end means every hero is unlocked.
void ResourcesManager::SetupUnlockHeroIndex() {
    currentUnlockingIndex = std::clamp(DATAMANAGER->GetHeroIndex(), 0, int(unlockableHeros.size()));
}

CharacterHero* ResourcesManager::GetCharcterTolaod() const {
    if (currentUnlockingIndex < 0 || currentUnlockingIndex >= int(unlockableHeros.size())) return nullptr;
    return unlockableHeros[size_t(currentUnlockingIndex)].Get();
}

WISP_FIELDS(ResourcesManager, forceMap, forceMapSpecialId, ignoreFirstMapRandom, colors, sprites, unlockableHeros,
            rockExplodeFX, templates, maps, mapsTuto, specialMaps)
