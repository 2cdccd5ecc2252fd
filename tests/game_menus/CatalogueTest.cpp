// The shipped catalogue chooses the tracks the game expects, and the content checker holds the
// catalogue and the special level offer to each other.
#include "MenusFixture.h"

#include "engine/content/ContentChecker.h"
#include "game/progression/CatalogueRules.h"

#include <nlohmann/json.hpp>

namespace {
// Checks the shipped catalogue twice over: by asking it for the track of chosen levels, and by
// running the content rules on the shipped scene and on a deliberately broken tree. The level
// comes from a DataManager created in the same world before the catalogue. Tracks are compared by
// the name of their root entity, with "none" for an empty reference, so a missing track fails as a
// plain name mismatch.
std::string LevelName(const wisp::AssetRef<wisp::Template>& level) { return level ? level->root().name() : "none"; }
}  // namespace

class CatalogueTest : public MenusFixture {};

TEST_F(CatalogueTest, ShippedCatalogueStartsWithTheTutorialThenTheTracksInOrder) {
    Launch();
    auto templ = wisp::Resources::Load<wisp::Template>("Progression/Catalogue");
    ASSERT_TRUE(templ);
    world = wisp::Entity::Create("World");
    dataManager = world->AddComponent<DataManager>();
    auto& catalogue = *wisp::Instantiate(*templ, world)->GetComponent<ResourcesManager>();
    // The tutorial takes level 1, so from there level n gets track n - 1: level 2 is Level01 and
    // level 13 is Level12.
    const std::pair<int, const char*> expected[] = {{1, "Tutorial"}, {2, "Level01"}, {13, "Level12"}};
    for (auto [level, name] : expected) {
        dataManager->SetLevel(level);
        // Forgets the previous choice, so that each level is decided afresh.
        catalogue.mapLast = nullptr;
        EXPECT_EQ(LevelName(catalogue.GetMap()), name) << "level " << level;
    }
    dataManager->SetLevel(14);
    // One draw could miss the tutorial by luck; thirty make it very likely to show if it were
    // still among the choices.
    for (int draw = 0; draw < 30; ++draw) {
        catalogue.mapLast = nullptr;
        EXPECT_NE(LevelName(catalogue.GetMap()), "Tutorial");
    }
    EXPECT_EQ(LevelName(catalogue.GetSpecialMaps(0)), "SpecialRun");
    EXPECT_EQ(LevelName(catalogue.GetSpecialMaps(1)), "SpecialSave");
    ASSERT_TRUE(catalogue.GetCharcterTolaod());
    EXPECT_EQ(catalogue.GetCharcterTolaod()->hero, HeroType::IronMan);
}

TEST_F(CatalogueTest, TheGameSceneKeepsAHeroPairForEverySpecialMap) {
    auto scene = wisp::Resources::Load<wisp::Scene>("Scenes/Game");
    ASSERT_TRUE(scene);
    EXPECT_TRUE(wisp::ContentChecker::CheckScene(*scene).empty());

    // Three special maps and an offer that knows two of them.
    nlohmann::json json = {
        {"name", "Root"},
        {"components",
         {{{"type", "ResourcesManager"},
           {"maps", {"Tracks/Tutorial"}},
           {"mapsTuto", {"Tracks/Tutorial"}},
           {"specialMaps", {"Tracks/SpecialRun", "Tracks/SpecialSave", "Tracks/SpecialRun"}}}}},
        {"children",
         {{{"name", "Offer"},
           {"components",
            {{{"type", "MenuRewardLevel"}, {"heroesType", {{{"heroType", {1, 7}}}, {{"heroType", {9}}}}}}}}}}}};
    wisp::ContentErrors errors;
    auto broken = wisp::Template::FromJson(json, "broken", errors);
    // The tree has to parse, so that the problems listed below come from the catalogue rules and
    // not from reading the JSON.
    ASSERT_TRUE(broken) << (errors.empty() ? "" : errors[0].ToString());
    const std::vector<std::string> problems = CatalogueRules::Check({&broken->root()});
    // The list is compared whole and in order. Entries count from zero: entry 0 has two heroes and
    // passes, entry 1 has only one, and the third special map has no entry at all.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "the catalogue needs a sprite for each of the 11 heroes, has 0",
                            "the catalogue needs a colour for each of the 11 heroes, has 0",
                            "the special level offer has 2 heroesType entries for 3 special maps",
                            "heroesType entry 1 needs two heroes",
                        }));
}
