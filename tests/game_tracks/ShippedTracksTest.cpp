// The tracks the game ships: all of them expand into whole levels a runner can run.
#include "support/KitFixture.h"

#include "engine/animation/Animator.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/animation/CharacterAnimator.h"
#include "game/bonuses/ManaBar.h"
#include "game/characters/Character.h"
#include "game/hazards/WaterSurface.h"
#include "game/props/AnimatorManager.h"
#include "game/props/DestructableWall.h"
#include "game/props/Explosion.h"
#include "game/props/ProjectilesThrower.h"
#include "game/props/Rotate.h"
#include "game/props/Rotating.h"
#include "game/run/End.h"
#include "game/run/Map.h"
#include "game/run/RacingLine.h"
#include "game/tracks/TrackLoader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace wisp;

namespace {

// Pads the number to two digits: 1 gives Tracks/Level01 and 12 gives Tracks/Level12.
std::string LevelName(int i) { return std::string("Tracks/Level") + (i < 10 ? "0" : "") + std::to_string(i); }

// The full list of track paths, 4 special ones and 12 regular ones. A new track has to be added
// here, as the first test compares this count with what the Tracks folder holds.
std::vector<std::string> AllTracks() {
    std::vector<std::string> all = {"Tracks/Tutorial", "Tracks/SpecialRun", "Tracks/SpecialSave", "Tracks/SpecialDestroy"};
    for (int i = 1; i <= 12; ++i) all.push_back(LevelName(i));
    return all;
}

// Portals on a track take their heroes' looks from the game's catalogue: the tracks are built
// beside the game scene's own level, far enough away that neither sees the other's ground.
class BuiltTracksTest : public KitFixture {
protected:
    // The base set-up comes first, then the launch and the game scene the portals depend on. A
    // fatal failure in SetUp makes the test framework skip the test body, so no track is built
    // without the scene.
    void SetUp() override {
        KitFixture::SetUp();
        Launch();
        ASSERT_TRUE(SceneManager::LoadScene("Scenes/Game"));
        engine->Step();
    }
    static constexpr float kAside = 2000;
};

TEST_F(BuiltTracksTest, EveryTrackExpandsChecksAndHasGroundOrWaterAlongItsRacingLine) {
    // Catches a track that was added to the folder but not to the list, which the loop below would
    // otherwise pass over.
    EXPECT_EQ(Resources::LoadAll<Template>("Tracks").size(), AllTracks().size());
    for (const std::string& path : AllTracks()) {
        SCOPED_TRACE(path);
        std::string error;
        auto level = Resources::Load<Template>(path, &error);
        ASSERT_TRUE(level) << error;
        EXPECT_TRUE(TrackLoader::CheckLevel(*level).empty());
        Entity* e = Instantiate(*level, nullptr, Vec3(kAside, 0, 0), Quat(1, 0, 0, 0));
        for (const char* rival : {"AI1", "AI2"})
            if (Entity* r = e->Find(rival)) r->SetActive(false);  // they need the game to run
        engine->Step();
        RacingLine* line = e->GetComponent<RacingLine>();
        ASSERT_TRUE(line && line->Count() > 10);
        // Ground and Swim both count, because the player's line may lead through water, where
        // there is a gap in the ground.
        for (size_t i = 0; i < line->Count(); ++i)
            ASSERT_TRUE(
                Physics::Raycast(line->WorldPoint(i) + Vec3(0, 0.05f, 0), -math::Up(), 0.2f, Layers::Mask({"Ground", "Swim"})))
                << "point " << i;
        // The line ends past the finish.
        Transform& finish = e->GetComponent<Map>()->end()->transform();
        // Measured along the finish's forward, so the last point's sideways offset has no
        // influence.
        EXPECT_GT(glm::dot(line->WorldPoint(line->Count() - 1) - finish.position(), finish.forward()), 2.0f);
        // The next track is built at the same spot. Ground left behind there would answer its rays
        // and hide a hole, so the old level is removed and a step is run first.
        Destroy(e);
        engine->Step();
    }
}

TEST(ShippedTracksTest, TheTutorialIsAloneAndRegularTracksGrowHarder) {
    auto map = [](const std::string& path) { return Resources::Load<Template>(path)->root().GetComponent<Map>(); };
    EXPECT_FALSE(map("Tracks/Tutorial")->hasIA);
    float previousLength = 0;
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(LevelName(i));
        Map* m = map(LevelName(i));
        EXPECT_TRUE(m->hasIA);
        EXPECT_EQ(m->specialMapType, SpecialMapType::NONE);
        ASSERT_TRUE(m->AI1 && m->AI2);
        EXPECT_EQ(m->AI1->entity().tag(), "AI");
        EXPECT_EQ(m->playerCharacter->path(), "Characters/Ghost");
        RacingLine* line = Resources::Load<Template>(LevelName(i))->root().GetComponent<RacingLine>();
        float length = float(line->Count());
        // Length is counted in points of the racing line, not in units. A level may have up to 8
        // points fewer than the one before: after 60, 52 passes and 51 fails. The first is
        // compared with 0 and so passes.
        EXPECT_GE(length, previousLength - 8) << "a level much shorter than the one before";
        previousLength = length;
    }
}

TEST(ShippedTracksTest, TheRegularTracksTogetherShowWaterAndEveryProp) {
    // Indexing creates an entry at 0, so a prop that no level has still appears in the map and
    // fails the check after the loop.
    std::map<std::string, size_t> found;
    for (int i = 1; i <= 12; ++i) {
        const Entity& root = Resources::Load<Template>(LevelName(i))->root();
        found["water"] += root.GetComponentsInChildren<WaterSurface>(true).size();
        found["spinning bar"] += root.GetComponentsInChildren<Rotate>(true).size();
        found["hammer"] += root.GetComponentsInChildren<Rotating>(true).size();
        found["ball thrower"] += root.GetComponentsInChildren<ProjectilesThrower>(true).size();
        found["passenger cart"] += root.GetComponentsInChildren<AnimatorManager>(true).size();
        found["fractured wall"] += root.GetComponentsInChildren<DestructableWall>(true).size();
        found["explosion charge"] += root.GetComponentsInChildren<Explosion>(true).size();
        found["mana bar"] += root.GetComponentsInChildren<ManaBar>(true).size();
    }
    for (const auto& [prop, count] : found) EXPECT_GT(count, 0u) << "no " << prop << " on a regular track";
    // This is a total over the twelve levels, so one level may hold several of the waters.
    EXPECT_GE(found["water"], 3u);
}

TEST(ShippedTracksTest, SpecialTracksCarryTheirKindAndTheSaveMapItsAttack) {
    // This test instantiates a level and makes its own engine for it; the two before it only read
    // templates.
    Engine engine;
    Map* run = Resources::Load<Template>("Tracks/SpecialRun")->root().GetComponent<Map>();
    EXPECT_EQ(run->specialMapType, SpecialMapType::RUN);
    Map* destroy = Resources::Load<Template>("Tracks/SpecialDestroy")->root().GetComponent<Map>();
    EXPECT_EQ(destroy->specialMapType, SpecialMapType::DESTROY);
    // The save map is built for real because the checks below follow its references and compare
    // positions in the world, while the other two kinds are read straight from their templates.
    Entity* save = Instantiate(*Resources::Load<Template>("Tracks/SpecialSave"));
    Map* map = save->GetComponent<Map>();
    EXPECT_EQ(map->specialMapType, SpecialMapType::SAVE);
    ASSERT_TRUE(map->characterAnimator);
    EXPECT_TRUE(map->characterAnimator->characterAnimator);
    ASSERT_TRUE(map->characterAnimator->rbPunch);
    // A kinematic body would ignore the forces of a throw.
    EXPECT_FALSE(map->characterAnimator->rbPunch->isKinematic());  // the attack throws it
    ASSERT_TRUE(map->camAnim);
    EXPECT_FALSE(map->camAnim->activeSelf());  // shown by the record panel only
    // The scene stands past the finish line, on the track.
    End* end = save->GetComponentInChildren<End>();
    ASSERT_TRUE(end);
    Transform& finish = end->transform();
    Vec3 victim = map->characterAnimator->rbPunch->transform().position();
    // More than 1 unit beyond the finish along its forward, so the scene lies after the line
    // however far to the side it stands.
    EXPECT_GT(glm::dot(victim - finish.position(), finish.forward()), 1.0f);
}

}  // namespace
