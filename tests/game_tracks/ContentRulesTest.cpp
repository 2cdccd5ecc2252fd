// The content checker's rules over templates, on small broken content.
#include "TrackFixture.h"

#include "engine/content/ContentChecker.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {

// Writes small templates into a folder, runs the content checker over it and searches the combined
// report for the expected problems. Each test pairs a valid file with variants that break one rule
// each, so a rule that is too strict is caught as well as one that misses a fault. The files must
// be written before ExpectProblems, which checks the folder as it stands.
class ContentRulesTest : public TrackFixture {
protected:
    // Checks the folder: each of `expected` is reported, and nothing about the file `clean`.
    void ExpectProblems(std::initializer_list<const char*> expected, const char* clean) {
        std::string all;
        for (const ContentError& e : ContentChecker::CheckFolder(folder))
            all += std::filesystem::path(e.file).filename().string() + ": " + e.message + "\n";
        // The clean name is searched in the whole report, messages included, so it must not occur
        // in the names or text of the broken files.
        EXPECT_EQ(all.find(clean), std::string::npos) << all;
        // An expected problem may be just the start of a message, as the match is by substring.
        for (const char* problem : expected) EXPECT_NE(all.find(problem), std::string::npos) << problem << "\n" << all;
    }
};

TEST_F(ContentRulesTest, AHerosColourTableMatchesItsRenderersAndTheirMaterials) {
    // The hero has one renderer with one material, so a single materialId of 0 is the valid table.
    auto hero = [](const char* meshes, const char* ids) {
        return std::string(R"({"name": "Hero", "components": [{"type": "Hero", "meshToColor": )") + meshes +
               R"(, "materialId": )" + ids + R"(}], "children": [{"name": "Body", "components": [
                   {"type": "MeshRenderer", "mesh": "primitive:box", "materials": ["Tracks/Materials/Banner"]}]}]})";
    };
    Write("Heroes/Good.template.json", hero(R"(["@Body"])", "[0]"));
    Write("Heroes/Short.template.json", hero(R"(["@Body"])", "[0, 0]"));
    Write("Heroes/Wide.template.json", hero(R"(["@Body"])", "[1]"));
    // Tracks are templates built by their loader: the rules see what they place.
    Write("Tracks/ObjectKinds.json", R"({"statue": {"template": "Heroes/Wide"}})");
    // The track places the Wide hero as statue1, so its fault is reported twice: under its own
    // file and under the entity path inside the track.
    Write("Tracks/Parade.track.json", R"({"segments": [{"length": 30}], "objects": [{"kind": "statue", "at": 10}]})");
    ExpectProblems({"Parade.track.json: Parade/Objects/statue1: Hero: meshToColor 0 has 1 materials",
                    "Short.template.json: Hero: Hero: 1 meshToColor renderers but 2 materialId entries",
                    "Wide.template.json: Hero: Hero: meshToColor 0 has 1 materials, materialId is 1"},
                   "Good");
}

TEST_F(ContentRulesTest, AnIronManTriggerStandsOnAWallWithBricksAndAims) {
    // The Wall sits on the root, above the trigger, and the two parameters empty the bricks or the
    // aiming points independently.
    auto wall = [](const char* bricks, const char* aims) {
        return std::string(R"({"name": "Gate", "components": [{"type": "Wall", "briks": )") + bricks +
               R"(}], "children": [{"name": "Brick"}, {"name": "Aims", "children": )" + aims +
               R"(}, {"name": "Trigger", "components": [{"type": "IronManTrigger", "wall": "@Aims", "wallCollider": "@Brick"}]}]})";
    };
    Write("Walls/Good.template.json", wall(R"(["@Brick"])", R"([{"name": "A"}])"));
    Write("Walls/Bare.template.json", wall("[]", R"([{"name": "A"}])"));
    Write("Walls/Blind.template.json", wall(R"(["@Brick"])", "[]"));
    // Loose is written out in full because the helper always adds a Wall, and this case needs a
    // trigger with none above it.
    Write("Walls/Loose.template.json",
          R"({"name": "Loose", "children": [{"name": "Aims", "children": [{"name": "A"}]},
              {"name": "Trigger", "components": [{"type": "IronManTrigger", "wall": "@Aims", "wallCollider": "@Aims"}]}]})");
    ExpectProblems({"Bare.template.json: Gate/Trigger: IronManTrigger: its wall Gate has no bricks",
                    "Blind.template.json: Gate/Trigger: IronManTrigger: wall has no aiming points",
                    "Loose.template.json: Loose/Trigger: IronManTrigger: no Wall on its entity or above it"},
                   "Good");
}

}  // namespace
