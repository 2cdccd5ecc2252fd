#pragma once
// Levels built from track text with the shipped hazards, so they exist before the runners as
// in a shipped level, plus small tagged volumes for the contact rules: a plain obstacle, a
// heavy wall with loose wall bodies. Heroes are given as the start bonus gives them.
#include "game_heroes/HeroFixture.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/animation/CharacterAnimator.h"
#include "game/hazards/Saw.h"
#include "game/tracks/TrackLoader.h"

#include <fstream>
#include <string>

class ContactFixture : public HeroFixture {
protected:
    // A straight 60-unit track of width 4.5; `objects` and `map` are the track format's arrays
    // and settings.
    static std::string Straight(const std::string& objects, const std::string& map = "{}",
                                const std::string& segments = R"([{"length": 60}])") {
        return R"({"theme": "Meadow", "width": 4.5, "segments": )" + segments + R"(, "objects": )" + objects +
               R"(, "map": )" + map + "}";
    }
    // Launches and builds the level from `trackJson`; a special level when `specialId` >= 0.
    void StartOn(const std::string& trackJson, int specialId = -1) {
        Start();
        const auto file = folder / "Contacts.track.json";
        std::ofstream(file, std::ios::binary) << trackJson;
        std::string error;
        track = TrackLoader::Load(file, error);
        ASSERT_TRUE(track) << error;
        Home();
        game().SetSpecialLevelId(specialId);
        if (specialId >= 0) Home();
    }
    // A new program on new preferences, for the next case of a table.
    void Fresh() {
        TearDown();
        SetUp();
        trace.str("");
    }
    // Gives the player's runner `type` and runs the frame that completes the possession.
    void Possess(HeroType type) {
        runner().LockPortal(type);
        runner().SetHero(type);
        engine->Step();
        ASSERT_TRUE(runner().hasHero);
    }
    // A box trigger tagged `tag`, `ahead` units in front of the player's runner.
    wisp::Entity& VolumeAhead(const std::string& tag, float ahead = 0.6f, wisp::Vec3 size = {4.5f, 1.5f, 0.3f}) {
        wisp::Entity& e = Spawn(tag, runner().transform().position() + wisp::Vec3(0, 0.75f, ahead));
        e.SetTag(tag);
        auto* box = e.AddComponent<wisp::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        return e;
    }
    // A loose wall body: a dynamic box of half a unit resting on the track.
    wisp::RigidBody& Block(const wisp::Vec3& at, const std::string& tag = "Wall") {
        wisp::Entity& e = Spawn("Block", {at.x, 0.25f, at.z});
        e.SetTag(tag);
        e.AddComponent<wisp::BoxCollider>()->SetSize(wisp::Vec3(0.5f));
        return *e.AddComponent<wisp::RigidBody>();
    }
    wisp::Entity& Spawn(const std::string& name, const wisp::Vec3& at) {
        wisp::Entity& e = *wisp::Entity::Create(name, &map().entity());
        e.transform().SetPosition(at);
        return e;
    }
    // Steps until `done` holds, at most `seconds`; true when it does.
    template <class F>
    bool StepUntil(F done, double seconds = 3) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (done()) return true;
            engine->Step();
        }
        return done();
    }
    bool TraceHas(const std::string& text) const { return TraceCount(text) > 0; }
    Saw& SawNamed(const std::string& name) const {
        return *map().entity().Find("Objects/" + name)->GetComponentInChildren<Saw>();
    }
};
