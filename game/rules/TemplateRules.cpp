/*
 * Walks a built template and collects readable problems instead of stopping at the first bad
 * entity. A static initialiser registers Check with the content checker; Check then runs one
 * helper per Hero and per IronManTrigger found, and the helpers append to the same list. An empty
 * list means that these rules found nothing to report.
 */
#include "game/rules/TemplateRules.h"

#include "engine/content/ContentChecker.h"
#include "engine/core/Entity.h"
#include "engine/render/Renderer.h"
#include "engine/core/Transform.h"
#include "game/characters/Hero.h"
#include "game/hazards/Wall.h"
#include "game/powers/IronManTrigger.h"

using namespace wisp;

namespace {

// "Root/Child/Leaf", as the designer finds it in the template.
std::string PathOf(const Entity& entity) {
    // Climbs from the entity to its root, putting each parent's name in front: "Leaf" becomes
    // "Child/Leaf", then "Root/Child/Leaf".
    std::string path = entity.name();
    for (const Entity* e = entity.parent(); e; e = e->parent()) path = e->name() + "/" + path;
    return path;
}

void CheckHero(const Hero& hero, std::vector<std::string>& problems) {
    const std::string where = PathOf(hero.entity()) + ": Hero: ";
    // The two lists are paired by index, so with unequal lengths the entry checks below would read
    // past the shorter one or blame the wrong pair.
    if (hero.meshToColor.size() != hero.materialId.size()) {
        problems.push_back(where + std::to_string(hero.meshToColor.size()) + " meshToColor renderers but " +
                           std::to_string(hero.materialId.size()) + " materialId entries");
        return;
    }
    for (size_t i = 0; i < hero.meshToColor.size(); ++i) {
        const Renderer* r = hero.meshToColor[i].Get();
        const std::string entry = where + "meshToColor " + std::to_string(i);
        // The empty slot must be ruled out first, because the next test asks the renderer for its
        // count. With 2 materials, ids 0 and 1 pass while -1 and 2 are reported.
        if (!r)
            problems.push_back(entry + " is empty");
        else if (hero.materialId[i] < 0 || hero.materialId[i] >= r->materialCount())
            problems.push_back(entry + " has " + std::to_string(r->materialCount()) + " materials, materialId is " +
                               std::to_string(hero.materialId[i]));
    }
}

// The wall an IronMan trigger opens must break into bricks, and its missiles need somewhere to aim.
void CheckIronManTrigger(const IronManTrigger& trigger, std::vector<std::string>& problems) {
    const std::string where = PathOf(trigger.entity()) + ": IronManTrigger: ";
    const Wall* wall = trigger.entity().GetComponentInParent<Wall>();
    if (!wall) {
        problems.push_back(where + "no Wall on its entity or above it");
    } else if (wall->briks.empty()) {
        problems.push_back(where + "its wall " + PathOf(wall->entity()) + " has no bricks");
    } else {
        // Reports every empty brick by its index, so a designer can fix them in one pass.
        for (size_t i = 0; i < wall->briks.size(); ++i)
            if (!wall->briks[i]) problems.push_back(where + "brick " + std::to_string(i) + " of its wall is empty");
    }
    if (!trigger.wall || trigger.wall->entity().children().empty())
        problems.push_back(where + "wall has no aiming points (children)");
    if (!trigger.wallCollider) problems.push_back(where + "wallCollider is empty");
}

// The lambda runs during static initialisation for its side effect, so no other code has to call a
// setup function.
const bool g_registered = [] {
    ContentChecker::AddTemplateRule(TemplateRules::Check);
    return true;
}();

}  // namespace

std::vector<std::string> TemplateRules::Check(const Entity& root) {
    std::vector<std::string> problems;
    for (const Hero* hero : root.GetComponentsInChildren<Hero>(true)) CheckHero(*hero, problems);
    for (const IronManTrigger* trigger : root.GetComponentsInChildren<IronManTrigger>(true))
        CheckIronManTrigger(*trigger, problems);
    return problems;
}
