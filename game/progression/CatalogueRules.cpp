/*
 * Finds the catalogue and the special level offer in a scene's entity trees and turns each broken
 * content rule into a readable message. The check registers itself with the content checker during
 * static initialisation, and can also be called directly on a list of roots. A missing component
 * is not a problem in itself: its own rules are skipped.
 */
#include "game/progression/CatalogueRules.h"

#include "engine/content/ContentChecker.h"
#include "engine/content/Template.h"
#include "engine/core/Entity.h"
#include "game/menus/MenuRewardLevel.h"
#include "game/progression/ResourcesManager.h"

using namespace wisp;

namespace {
constexpr int kHeroTypes = 11;

// "<before><n><after>"
std::string Counted(std::string before, size_t n, const char* after = "") {
    before.append(std::to_string(n)).append(after);
    return before;
}

void CheckCatalogue(const ResourcesManager& catalogue, std::vector<std::string>& problems) {
    if (int(catalogue.sprites.size()) != kHeroTypes)
        problems.push_back(
            Counted("the catalogue needs a sprite for each of the 11 heroes, has ", catalogue.sprites.size()));
    if (int(catalogue.colors.size()) != kHeroTypes)
        problems.push_back(
            Counted("the catalogue needs a colour for each of the 11 heroes, has ", catalogue.colors.size()));
    if (catalogue.maps.empty()) problems.push_back("the catalogue has no regular map");
    if (catalogue.mapsTuto.empty()) problems.push_back("the catalogue has no tutorial map");
    // With no regular map no index is valid, so an empty `maps` reports this problem as well as
    // its own.
    if (catalogue.ignoreFirstMapRandom < 0 || catalogue.ignoreFirstMapRandom >= int(catalogue.maps.size()))
        problems.push_back("ignoreFirstMapRandom must index the regular maps");
}

// Entries and special maps must match in number: 2 entries for 3 maps gives "the special level
// offer has 2 heroesType entries for 3 special maps".
void CheckOffer(const MenuRewardLevel& offer, size_t specialMaps, std::vector<std::string>& problems) {
    if (offer.heroesType.size() != specialMaps)
        problems.push_back(
            Counted(Counted("the special level offer has ", offer.heroesType.size(), " heroesType entries for "),
                    specialMaps, " special maps"));
    for (size_t id = 0; id < offer.heroesType.size(); ++id) {
        const std::vector<HeroType>& heroes = offer.heroesType[id].heroType;
        bool valid = heroes.size() >= 2;
        // Testing `valid` first keeps a list shorter than two from being indexed. Heroes after the
        // second are not looked at.
        for (size_t i = 0; valid && i < 2; ++i) valid = int(heroes[i]) >= 0 && int(heroes[i]) < kHeroTypes;
        if (!valid) problems.push_back(Counted("heroesType entry ", id, " needs two heroes"));
    }
}

template <class T>
const T* FindIn(const std::vector<const Entity*>& roots) {
    for (const Entity* root : roots)
        if (const T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// The lambda runs for its side effect; the bool only gives it a variable to initialise.
const bool g_registered = [] {
    ContentChecker::AddSceneRule([](const Scene& scene) {
        std::vector<const Entity*> roots;
        for (const auto& root : scene.roots()) roots.push_back(&root->root());
        return CatalogueRules::Check(roots);
    });
    return true;
}();
}  // namespace

std::vector<std::string> CatalogueRules::Check(const std::vector<const Entity*>& roots) {
    std::vector<std::string> problems;
    const ResourcesManager* catalogue = FindIn<ResourcesManager>(roots);
    const MenuRewardLevel* offer = FindIn<MenuRewardLevel>(roots);
    if (catalogue) CheckCatalogue(*catalogue, problems);
    // Without a catalogue the offer is measured against 0 special maps, so an offer with entries
    // is reported.
    if (offer) CheckOffer(*offer, catalogue ? catalogue->specialMaps.size() : 0, problems);
    return problems;
}
