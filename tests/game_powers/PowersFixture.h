#pragma once
// Levels built from track text with the shipped hazards and hero models, for the heroes'
// powers: what lies under the trash, and keys pressed for one frame.
#include "game_contacts/ContactFixture.h"

#include "engine/input/InputSystem.h"

#include <vector>

class PowersFixture : public ContactFixture {
protected:
    // Entities directly under the level's trash named `name`.
    std::vector<wisp::Entity*> InTrash(const std::string& name) const {
        std::vector<wisp::Entity*> out;
        for (wisp::Entity* e : game().trash->entity().children())
            if (e->name() == name) out.push_back(e);
        return out;
    }
    // Gives the player's runner `type` and returns the power `T` its model carries.
    template <class T>
    T& PossessPower(HeroType type) {
        Possess(type);
        T* power = runner().hero ? runner().hero->GetComponent<T>() : nullptr;
        EXPECT_TRUE(power) << HeroName(type) << " carries no such power";
        return *power;
    }
    // `key` goes down for one frame, then up.
    void PressKey(wisp::Key key) {
        wisp::InputSystem::InjectKeyDown(key);
        engine->Step();
        wisp::InputSystem::InjectKeyUp(key);
        engine->Step();
    }
};

class PowersAdFixture : public PowersFixture {
protected:
    PowersAdFixture() { UseQuickAds(); }
};
