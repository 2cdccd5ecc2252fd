#pragma once
// The real game scene on a headless phone with the real kit: the first level is the developer
// track (straight, rivals on waypoints, finish at z = 34), the event trace goes to memory, and
// helpers drag, jump runners ahead and step the virtual clock.
#include "support/KitFixture.h"

#include "engine/content/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/progression/DataManager.h"
#include "game/progression/ResourcesManager.h"
#include "game/run/Cam.h"
#include "game/run/Game.h"
#include "game/run/Map.h"
#include "game/run/Trace.h"

#include <cmath>
#include <sstream>
#include <string>

class RunFixture : public KitFixture {
protected:
    static constexpr float kFinishZ = 34;

    void TearDown() override {
        Trace::Close();
        KitFixture::TearDown();
    }

    // Launches the program on the game scene; `beforeFirstFrame` may set stored values.
    void Start(const std::function<void()>& beforeFirstFrame = {}) {
        Launch();
        Trace::Capture(trace);
        if (beforeFirstFrame) beforeFirstFrame();
        ASSERT_TRUE(wisp::SceneManager::LoadScene("Scenes/Game"));
        track = wisp::Resources::Load<wisp::Template>("Dev/RunTrack");
        ASSERT_TRUE(track);
        PinTrack();
        engine->Step();
        ASSERT_EQ(game().state(), States::Home);
        engine->Step();  // the level's first frame
    }
    // Every level built from now on is the developer track.
    void PinTrack() {
        ResourcesManager& catalogue = *KSBehaviour::RESOURCESMANAGER;
        catalogue.mapLast = track;
        catalogue.specialMaps = {track};
    }
    // Back to Home from another state, building the level anew.
    void Home() {
        PinTrack();
        if (game().state() == States::Home) game().SetState(States::Playing);
        game().SetState(States::Home);
        engine->RunFrames(2);
    }
    void Play() {
        game().SetState(States::Playing);
        engine->Step();
    }

    Game& game() const { return *KSBehaviour::GAME; }
    Map& map() const { return *game().map(); }
    Character& runner() const { return *KSBehaviour::PLAYER->character; }
    Character& rival(int i) const { return i == 1 ? *map().AI1 : *map().AI2; }
    // The rivals' speed in their template, before the difficulty multiplies it.
    static float RivalTemplateSpeed() {
        return wisp::Resources::Load<wisp::Template>("Characters/Rival")
            ->root()
            .GetComponent<Character>()
            ->characterSpeed;
    }
    int level() const { return KSBehaviour::DATAMANAGER->GetLevel(); }

    static float Heading(const Character& c) {
        wisp::Vec3 f = c.PendingRotation() * wisp::math::Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // Puts a runner just before the finish line, keeping its lane.
    static void JumpToFinish(Character& c, float before = 0.5f) {
        wisp::Vec3 p = c.transform().position();
        c.transform().SetPosition({p.x, p.y, kFinishZ - before});
    }
    // A horizontal drag of `dx` pixels across the middle of the screen, one frame per step.
    void DragBy(float dx) {
        const float x = 540, y = 1170;
        wisp::InputSystem::InjectPointerDown(x, y);
        engine->Step();
        wisp::InputSystem::InjectPointerMove(x + dx, y);
        engine->Step();
        wisp::InputSystem::InjectPointerUp(x + dx, y);
        engine->Step();
    }
    // Lines of the trace holding `text`.
    int TraceCount(const std::string& text) const {
        std::istringstream in(trace.str());
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
        return n;
    }

    // Entries into `state` recorded in the trace.
    int StateEvents(const std::string& state) const {
        return TraceCount("\"event\":\"state\",\"state\":\"" + state + "\"");
    }

    std::ostringstream trace;
    std::shared_ptr<wisp::Template> track;
};
