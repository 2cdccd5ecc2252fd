#pragma once
// The real game scene with quick rewarded ads (see GameFixture) on a level built from track
// text, so the portals the bonuses convert stand where a test wants them; the event trace goes
// to memory.
#include "game_menus/GameFixture.h"

#include "engine/content/Template.h"
#include "game/characters/Hero.h"
#include "game/characters/Portal.h"
#include "game/progression/ResourcesManager.h"
#include "game/run/Cam.h"
#include "game/run/Trace.h"
#include "game/tracks/TrackLoader.h"

#include <fstream>
#include <sstream>

class BonusFixture : public GameFixture {
protected:
    // A straight 40-unit track with the track format's `objects` and `map` settings.
    static std::string Straight(const std::string& objects, const std::string& map = "{}") {
        return R"({"theme": "Meadow", "width": 4.5, "segments": [{"length": 40}], "objects": )" + objects +
               R"(, "map": )" + map + "}";
    }
    // A portal of `hero` (a HeroType value) named `name`, `at` units down the track.
    static std::string PortalAt(const std::string& name, int hero, float at, float offset = 0) {
        return R"({"kind": "portal", "name": ")" + name + R"(", "at": )" + std::to_string(at) +
               R"(, "offset": )" + std::to_string(offset) + R"(, "overrides": {"Portal": {"type": )" +
               std::to_string(hero) + "}}}";
    }

    void TearDown() override {
        Trace::Close();
        GameFixture::TearDown();
    }

    // Starts the program and goes back Home on `level` with the level built from `trackJson`,
    // which every later Home builds too.
    void PlayOn(const std::string& trackJson, int level = 1) {
        Play();
        Trace::Capture(trace);
        const auto file = folder / "Bonus.track.json";
        std::ofstream(file, std::ios::binary) << trackJson;
        std::string error;
        track = TrackLoader::Load(file, error);
        ASSERT_TRUE(track) << error;
        KSBehaviour::RESOURCESMANAGER->mapLast = track;
        progress().SetLevel(level);
        TapUi("MenuHome/Play");
        TapUi("MenuGame/Back");
        ASSERT_EQ(game().state(), States::Home);
        ASSERT_EQ(game().map()->entity().name().rfind("Bonus", 0), 0u);
    }

    Character& runner() const { return *KSBehaviour::PLAYER->character; }
    Cam& cam() const { return *KSBehaviour::CAM; }
    Portal& PortalNamed(const std::string& name) const {
        wisp::Entity* e = game().map()->entity().Find("Objects/" + name);
        EXPECT_TRUE(e) << name;
        return *e->GetComponentInChildren<Portal>();
    }
    HeroType Form() const { return runner().hero ? runner().hero->heroType : HeroType::Ghost; }
    bool TraceHas(const std::string& text) const { return trace.str().find(text) != std::string::npos; }

    std::ostringstream trace;
    std::shared_ptr<wisp::Template> track;
};
