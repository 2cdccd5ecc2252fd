// A track expanded into a level template: the Map's references, the finish line, the rivals'
// waypoint chains, the racing line, and the level's physics as a runner meets it.
#include "TrackFixture.h"

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "game/characters/Character.h"
#include "game/characters/Portal.h"
#include "game/run/End.h"
#include "game/run/Map.h"
#include "game/run/RacingLine.h"
#include "game/tracks/TrackLoader.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {

// The gap is in the fourth segment, after 12 + 12.57 + 6 = 30.57 units, and leaves ground only
// from 0.2 to 2. Turns both ways make the tests work on directions other than the starting one.
const char* kTrack = R"({"width": 4, "segments": [{"length": 12}, {"turn": 90, "radius": 8}, {"length": 6},
    {"length": 4, "gap": [-2, 0.2]}, {"length": 8}, {"turn": -60, "radius": 8}, {"length": 14}],
    "map": {"distanceAIToTarget": 0.8, "excludedBonus": ["Shield"]}})";

// Builds a track's JSON into a live level for each test. The base fixture points Resources at a
// temporary folder first, so a test has to write its own props and kinds before it loads the track
// that uses them.
class LevelTest : public TrackFixture {
protected:
    // Instantiates the level with its rivals switched off (they have no body in this fixture)
    // and runs one step so the colliders are in the physics world.
    Entity* Build(const std::string& json) {
        std::string error;
        level = Load("Level", json, &error);
        // A function that returns a value can't use ASSERT, so a failed load is recorded here and
        // answered with nullptr; callers check the result before they go on.
        EXPECT_TRUE(level) << error;
        if (!level) return nullptr;
        Entity* e = Instantiate(*level);
        // Find gives null on a track without rivals, which is why each one is tested. They are
        // switched off before the step so that they take no part in it.
        for (const char* rival : {"AI1", "AI2"})
            if (Entity* r = e->Find(rival)) r->SetActive(false);
        engine.Step(Time::kFixedDeltaTime);
        return e;
    }
    Engine engine;
    // Kept beside the instance because some tests examine the template itself, with CheckLevel or
    // through its root.
    std::shared_ptr<Template> level;
};

TEST_F(LevelTest, MapFieldsResolveInsideTheLevel) {
    Entity* e = Build(kTrack);
    ASSERT_TRUE(e);
    Map* map = e->GetComponent<Map>();
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->hasIA);
    EXPECT_EQ(map->distanceAIToTarget, 0.8f);
    // The track names its bonuses and the Map holds their numbers: Shield becomes 1.
    EXPECT_EQ(map->excludedBonus, std::vector<int>{1});
    EXPECT_EQ(map->specialMapType, SpecialMapType::NONE);
    ASSERT_TRUE(map->playerCharacter);
    EXPECT_EQ(map->playerCharacter->path(), "Characters/Ghost");
    // Comparing addresses shows that the reference leads to the object inside this very instance,
    // not just to one of the same name elsewhere.
    EXPECT_EQ(map->playerSpawn.Get(), &e->Find("PlayerSpawn")->transform());
    EXPECT_EQ(map->AI1.Get(), e->Find("AI1")->GetComponent<Character>());
    EXPECT_EQ(map->AI2.Get(), e->Find("AI2")->GetComponent<Character>());
    EXPECT_EQ(map->boosts.Get(), e->Find("Boosts"));
    EXPECT_EQ(map->mapBoundaries.Get(), e->Find("Boundaries"));
    // The rivals stand beside the spawn, facing the same way.
    Vec3 spawn = map->playerSpawn->position();
    for (const char* rival : {"AI1", "AI2"}) {
        Transform& t = e->Find(rival)->transform();
        // The distance is the rivals' lane offset, 0.3 * 4 = 1.2, so a change to kTrack's width
        // changes it too.
        EXPECT_NEAR(glm::length(t.position() - spawn), 1.2f, 0.01f);
        EXPECT_NEAR(math::Angle(t.rotation(), map->playerSpawn->rotation()), 0, 0.01f);
    }
    // The finish line: End on a trigger across the whole width, with its confetti.
    End* end = map->end();
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->GetComponent<BoxCollider>()->isTrigger());
    EXPECT_GE(end->GetComponent<BoxCollider>()->size().x, 4.0f);
    ASSERT_EQ(end->confetti.size(), 2u);
    EXPECT_TRUE(end->confetti[0] && end->confetti[1]);
    // CheckLevel takes the template, not the instance, and an empty list means it found nothing to
    // report.
    EXPECT_TRUE(TrackLoader::CheckLevel(*level).empty());
}

TEST_F(LevelTest, WaypointChainsRunAlongTheLanesToPastTheFinish) {
    Entity* e = Build(kTrack);
    ASSERT_TRUE(e);
    Map* map = e->GetComponent<Map>();
    ASSERT_EQ(map->targetsAI1.size(), map->targetsAI2.size());
    ASSERT_GT(map->targetsAI1.size(), 20u);
    // Index 0 is the chain's root; the rivals start at index 1.
    EXPECT_EQ(map->targetsAI1[0].Get(), map->targetA1Parent.Get());
    // A rival aimed at index 0 would head for the chain's root instead of its first waypoint.
    EXPECT_EQ(map->AI1->aiCurrentTarget.Get(), map->targetsAI1[1].Get());
    Vec3 finish = map->end()->transform().position();
    Vec3 finishForward = map->end()->transform().forward();
    for (auto* chain : {&map->targetsAI1, &map->targetsAI2}) {
        // Starting at 2 makes both ends of the first measured step real waypoints, since index 0
        // is the root.
        for (size_t i = 2; i < chain->size(); ++i) {
            float step = glm::length((*chain)[i]->position() - (*chain)[i - 1]->position());
            EXPECT_LT(step, 2 * TrackTemplateWriter::kWaypointSpacing);
            // Every waypoint has ground under it.
            EXPECT_TRUE(Physics::Raycast((*chain)[i]->position() + Vec3(0, 0.05f, 0), -math::Up(), 0.2f,
                                         Layers::Mask({"Ground"})));
        }
        // Projecting onto the finish's forward measures only the way past the line, so a
        // waypoint's sideways offset counts for nothing. The rivals thus still have a target when
        // they cross.
        EXPECT_GT(glm::dot(chain->back()->position() - finish, finishForward), 2.0f);
    }
}

TEST_F(LevelTest, ARunnerOnTheRacingLineFindsGroundAllTheWayAndFallsIntoTheDeathZoneOfAGap) {
    Entity* e = Build(kTrack);
    ASSERT_TRUE(e);
    RacingLine* line = e->GetComponent<RacingLine>();
    ASSERT_TRUE(line);
    ASSERT_GT(line->Count(), 40u);
    // The line's first point is the spawn itself, so a runner starts on it.
    EXPECT_NEAR(glm::length(line->WorldPoint(0) - e->Find("PlayerSpawn")->transform().position()), 0, 1e-3);
    // A kinematic box moved along the line: ground under it at every step, never a Death zone.
    Entity* runner = Entity::Create("Runner");
    // Being kinematic, the runner goes just where MovePosition sends it; gravity can't pull it off
    // the line.
    runner->AddComponent<RigidBody>()->SetKinematic(true);
    runner->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
    uint32_t ground = Layers::Mask({"Ground"});
    // Written as i + 1 < Count() because Count() - 1 would wrap round on an empty line.
    for (size_t i = 0; i + 1 < line->Count(); ++i) {
        Vec3 a = line->WorldPoint(i), b = line->WorldPoint(i + 1);
        ASSERT_LE(glm::length(b - a), TrackTemplateWriter::kLineSpacing + 0.05f) << "point " << i;
        // Four positions per stretch: 0, 0.25, 0.5 and 0.75. The end of a stretch is tested as the
        // start of the next.
        for (float t = 0; t < 1; t += 0.25f) {
            Vec3 p = math::Lerp(a, b, t);
            runner->GetComponent<RigidBody>()->MovePosition(p + Vec3(0, 0.3f, 0));
            engine.Step(Time::kFixedDeltaTime);
            // The ray starts 0.05 above the line and is 0.2 long, so ground up to 0.15 below the
            // line still counts.
            ASSERT_TRUE(Physics::Raycast(p + Vec3(0, 0.05f, 0), -math::Up(), 0.2f, ground)) << "point " << i;
        }
        // Runs once per stretch, from where the last step left the runner. The sphere reaches 0.3
        // in every direction, the same as the runner's height above the line.
        for (const Ref<Collider>& c : Physics::OverlapSphere(runner->transform().position(), 0.3f))
            ASSERT_NE(c->tag(), "Death") << "point " << i;
    }
    // In the gap there is no ground, and a Death zone waits below it.
    Entity* gap = e->Find("Boundaries/Gap0");
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->tag(), "Death");
    Vec3 hole = gap->transform().position();
    // The fixed heights take the running surface as y = 0: the ray searches from 0.05 down to
    // -0.35.
    EXPECT_FALSE(Physics::Raycast({hole.x, 0.05f, hole.z}, -math::Up(), 0.4f, ground));
    Entity* faller = Entity::Create("Faller");
    faller->transform().SetPosition({hole.x, 0.3f, hole.z});
    // Left as it is created, not kinematic like the runner, so that it drops by itself from 0.3
    // above the hole.
    faller->AddComponent<RigidBody>();
    faller->AddComponent<BoxCollider>()->SetSize(Vec3(0.4f));
    bool fellInto = false;
    // Stops at the first contact with a Death zone and gives up after 60 fixed steps, so a missing
    // zone fails the test instead of hanging it.
    for (int i = 0; i < 60 && !fellInto; ++i) {
        engine.Step(Time::kFixedDeltaTime);
        for (const Ref<Collider>& c : Physics::OverlapSphere(faller->transform().position(), 0.2f))
            fellInto = fellInto || c->tag() == "Death";
    }
    EXPECT_TRUE(fellInto);
}

TEST_F(LevelTest, LevelsWithoutRivalsHaveNoRivalEntitiesAndSpecialMapsTheirKind) {
    // With hasIA false, neither the rivals nor their waypoints are created, and the Map's AI1
    // reference stays empty.
    Entity* e = Build(R"({"segments": [{"length": 30}], "map": {"hasIA": false, "specialMapType": "RUN"}})");
    ASSERT_TRUE(e);
    Map* map = e->GetComponent<Map>();
    EXPECT_FALSE(map->hasIA);
    EXPECT_FALSE(map->AI1);
    EXPECT_FALSE(e->Find("AI1"));
    EXPECT_FALSE(e->Find("Waypoints"));
    EXPECT_EQ(map->specialMapType, SpecialMapType::RUN);
}

TEST_F(LevelTest, ObjectsArePlacedFromTheirKindWithOverrides) {
    Write(
        "Props/Sign.template.json",
        R"({"name": "Sign", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}], "children": [{"name": "Board"}]})");
    // A kind names the template to place and may name a parent: pads go under Boosts, while signs,
    // which name none, go under Objects.
    Write("Tracks/ObjectKinds.json",
          R"({"sign": {"template": "Props/Sign"}, "pad": {"template": "Props/Sign", "parent": "Boosts"}})");
    Entity* e = Build(R"({"segments": [{"length": 30}], "objects": [
        {"kind": "sign", "name": "Left", "at": 10, "offset": -1, "yaw": 90, "overrides": {"BoxCollider": {"size": [2, 3, 4]}}},
        {"kind": "pad", "at": 20}]})");
    ASSERT_TRUE(e);
    Entity* sign = e->Find("Objects/Left");
    ASSERT_TRUE(sign);
    // The track begins by running along z, so on this straight the offset becomes x and the
    // distance becomes z.
    EXPECT_NEAR(sign->transform().position().x, -1, 1e-4);
    EXPECT_NEAR(sign->transform().position().z, 10, 1e-4);
    EXPECT_NEAR(sign->transform().eulerAngles().y, 90, 1e-3);
    // The override replaces the template's size of 1, 1, 1; the child checked next shows that the
    // rest of the template is still there.
    EXPECT_EQ(sign->GetComponent<BoxCollider>()->size(), Vec3(2, 3, 4));
    EXPECT_TRUE(sign->Find("Board"));
    // An object without a name gets its kind and its place in the list, counted from 1: the pad is
    // the second object.
    EXPECT_TRUE(e->Find("Boosts/pad2"));
}

TEST_F(LevelTest, RowsAndSpansStandAcrossTheTrack) {
    Write("Props/Gate.template.json", R"({"name": "Gate", "components": [{"type": "Portal"}]})");
    Write("Props/Block.template.json", R"({"name": "Block"})");
    // A row states no kind of its own; its portals are placed from the "portal" entry, so that
    // entry has to exist. The widths are the templates' own sizes, which the scales below are
    // worked out from.
    Write("Tracks/ObjectKinds.json",
          R"({"portal": {"template": "Props/Gate", "width": 2}, "block": {"template": "Props/Block", "width": 4.5}})");
    std::string error;
    // Portals need the game's catalogue to come alive: the prototype shows what is placed.
    level = Load("Level", R"({"width": 6, "segments": [{"length": 40}], "objects": [
        {"at": 10, "heroes": ["Hulk", "Random", "Unlockable"], "player": "Hulk", "AI2": "Unlockable"},
        {"kind": "block", "name": "Wall", "at": 20, "span": true}]})", &error);
    ASSERT_TRUE(level) << error;
    const Entity* e = &level->root();
    // Three portals in three slots of 2, each 1.75 wide.
    const float offsets[] = {-2, 0, 2};
    for (int i = 0; i < 3; ++i) {
        // A row without a name is called Row and its place in the list, and each portal adds its
        // slot, also counted from 1.
        Entity* p = e->Find("Objects/Row1_" + std::to_string(i + 1));
        ASSERT_TRUE(p) << i;
        EXPECT_NEAR(p->transform().position().x, offsets[i], 1e-4);
        // Each portal is scaled from its kind's width of 2 to 1.75, which is 0.875 and leaves 0.25
        // of its slot free.
        EXPECT_NEAR(p->transform().localScale().x, 1.75f / 2, 1e-4);
    }
    Portal* hulk = e->Find("Objects/Row1_1")->GetComponent<Portal>();
    Portal* random = e->Find("Objects/Row1_2")->GetComponent<Portal>();
    Portal* unlockable = e->Find("Objects/Row1_3")->GetComponent<Portal>();
    EXPECT_EQ(hulk->type, HeroType::Hulk);
    // A named hero sets the type and leaves the random flag off; "Random" and "Unlockable" are
    // expressed by flags instead.
    EXPECT_FALSE(hulk->fullRandomHero);
    EXPECT_TRUE(random->fullRandomHero);
    EXPECT_TRUE(unlockable->herosUnlockablePortal);
    // A span is stretched from its kind's width to the track's, 6 / 4.5 = 1.33, and stands in the
    // middle.
    EXPECT_NEAR(e->Find("Objects/Wall")->transform().localScale().x, 6 / 4.5f, 1e-4);
    EXPECT_NEAR(e->Find("Objects/Wall")->transform().position().x, 0, 1e-4);
}

TEST_F(LevelTest, LoaderErrorsNameTheTrack) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"segments": [{"length": 10}, {"length": 10, "width": -1}]})",
         "Tracks/Broken: segment 2: width must be > 0"},
        {R"({"segments": [{"length": 30}], "objects": [{"kind": "saw", "at": 3}]})",
         "Tracks/Broken: object 1 (saw1): unknown kind 'saw'"},
        {R"({"segments": [{"length": 30}], "objects": [{"kind": "attackScene", "at": 3, "span": true}]})",
         "object 1 (attackScene1): kind 'attackScene' has no width to stretch across the track"},
        {R"({"width": 4, "segments": [{"length": 30}], "objects": [{"kind": "portal", "name": "P", "at": 9, "offset": 1.5}]})",
         "Tracks/Broken: object 1 (P): reaches 0.60 past the track's edge"},
        {R"({"segments": [{"length": 30}], "map": {"playerCharacter": "Characters/Nobody"}})",
         "Tracks/Broken: /components/0/playerCharacter"},
        {R"({"segments": [)", "Tracks/Broken: not valid JSON"},
    };
    // The cases depend on these entries: "saw" is absent, "attackScene" has no width, and a portal
    // of 2.2 at offset 1.5 reaches 1.5 + 1.1 = 2.6, which is 0.60 past the edge at 2.
    Write("Tracks/ObjectKinds.json",
          R"({"attackScene": {"template": "Props/Scene"}, "portal": {"template": "Props/Gate", "width": 2.2}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Every case loads the same path, Tracks/Broken, so the cache is emptied to have the newly
        // written text read.
        Resources::ClearCache();
        std::string error;
        EXPECT_FALSE(Load("Broken", c.json, &error));
        // Only a part of the message is required, so wording after it may change without touching
        // the cases.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(LevelTest, CheckLevelWantsAWaypointInEveryChain) {
    // A level written by hand instead of expanded from a track. Both chains have a child, but W1
    // of the second is inactive and so doesn't count as a waypoint.
    Write("Levels/Hand.template.json", R"({"components": [{"type": "Map", "hasIA": true, "playerSpawn": "@",
        "playerCharacter": "Characters/Ghost", "AI1": "@AI1", "AI2": "@AI2",
        "targetA1Parent": "@Chain1", "targetA2Parent": "@Chain2"}],
        "children": [{"template": "Characters/Rival", "name": "AI1"}, {"template": "Characters/Rival", "name": "AI2"},
                     {"name": "Chain1", "children": [{"name": "W1"}]}, {"name": "Chain2", "children": [{"name": "W1", "active": false}]}]})");
    auto hand = Resources::Load<Template>("Levels/Hand");
    ASSERT_TRUE(hand);
    std::vector<std::string> errors = TrackLoader::CheckLevel(*hand);
    // Stops here unless there is exactly one error, so that errors[0] exists and the intact first
    // chain is shown to raise none.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "waypoint chain 2 has no active waypoint");
}

}  // namespace
