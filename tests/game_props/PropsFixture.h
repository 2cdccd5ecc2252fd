#pragma once
// Levels built from track text with the shipped prop templates, keys pressed for one frame, and
// lookups of what the props left in the level, under its trash and at the scene's root.
#include "game_contacts/ContactFixture.h"

#include "engine/input/InputSystem.h"

#include <string>
#include <vector>

class PropsFixture : public ContactFixture {
protected:
    // Builds a straight level holding `objects` (the track format's array) and runs its first frame.
    void Level(const std::string& objects) {
        StartOn(Straight(objects));
        engine->Step();
    }
    wisp::Entity& Object(const std::string& name) const {
        wisp::Entity* e = map().entity().Find("Objects/" + name);
        EXPECT_TRUE(e) << name;
        return *e;
    }
    void PressKey(wisp::Key key) {
        wisp::InputSystem::InjectKeyDown(key);
        engine->Step();
        wisp::InputSystem::InjectKeyUp(key);
        engine->Step();
    }
    // Live entities named `name` directly under `parent`.
    static std::vector<wisp::Entity*> Named(const wisp::Entity& parent, const std::string& name) {
        std::vector<wisp::Entity*> out;
        for (wisp::Entity* e : parent.children())
            if (e->name() == name) out.push_back(e);
        return out;
    }
    std::vector<wisp::Entity*> InTrash(const std::string& name) const { return Named(game().trash->entity(), name); }
    int PropEvents(const std::string& prop) const {
        return TraceCount("\"event\":\"propTrigger\",\"prop\":\"" + prop + "\"");
    }
};
