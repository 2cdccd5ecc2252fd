// The content checker's rules over templates, on small broken content.
#include "TrackFixture.h"

#include "engine/content/ContentChecker.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {

class ContentRulesTest : public TrackFixture {
protected:
    std::string Problems() {
        std::string all;
        for (const ContentError& e : ContentChecker::CheckFolder(folder))
            all += std::filesystem::path(e.file).filename().string() + ": " + e.message + "\n";
        return all;
    }
};

TEST_F(ContentRulesTest, AHerosColourTableMatchesItsRenderersAndTheirMaterials) {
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
    Write("Tracks/Parade.track.json", R"({"segments": [{"length": 30}], "objects": [{"kind": "statue", "at": 10}]})");
    const std::string problems = Problems();
    EXPECT_EQ(problems.find("Good"), std::string::npos) << problems;
    EXPECT_NE(problems.find("Parade.track.json: Parade/Objects/statue1: Hero: meshToColor 0 has 1 materials"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("Short.template.json: Hero: Hero: 1 meshToColor renderers but 2 materialId entries"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("Wide.template.json: Hero: Hero: meshToColor 0 has 1 materials, materialId is 1"),
              std::string::npos)
        << problems;
}

TEST_F(ContentRulesTest, AnIronManTriggerStandsOnAWallWithBricksAndAims) {
    auto wall = [](const char* bricks, const char* aims) {
        return std::string(R"({"name": "Gate", "components": [{"type": "Wall", "briks": )") + bricks +
               R"(}], "children": [{"name": "Brick"}, {"name": "Aims", "children": )" + aims +
               R"(}, {"name": "Trigger", "components": [{"type": "IronManTrigger", "wall": "@Aims", "wallCollider": "@Brick"}]}]})";
    };
    Write("Walls/Good.template.json", wall(R"(["@Brick"])", R"([{"name": "A"}])"));
    Write("Walls/Bare.template.json", wall("[]", R"([{"name": "A"}])"));
    Write("Walls/Blind.template.json", wall(R"(["@Brick"])", "[]"));
    Write("Walls/Loose.template.json",
          R"({"name": "Loose", "children": [{"name": "Aims", "children": [{"name": "A"}]},
              {"name": "Trigger", "components": [{"type": "IronManTrigger", "wall": "@Aims", "wallCollider": "@Aims"}]}]})");
    const std::string problems = Problems();
    EXPECT_EQ(problems.find("Good"), std::string::npos) << problems;
    EXPECT_NE(problems.find("Bare.template.json: Gate/Trigger: IronManTrigger: its wall Gate has no bricks"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("Blind.template.json: Gate/Trigger: IronManTrigger: wall has no aiming points"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("Loose.template.json: Loose/Trigger: IronManTrigger: no Wall on its entity or above it"),
              std::string::npos)
        << problems;
}

}  // namespace
