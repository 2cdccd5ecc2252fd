#pragma once
// The real kit on a headless phone, the game's progress store and catalogue, and one screen
// template instantiated under a canvas. The game state machine stays inert (its entity is
// inactive), so a screen is driven on its own and its state requests are recorded.
#include "support/KitFixture.h"

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/bonuses/BonusManager.h"
#include "game/progression/CharacterHero.h"
#include "game/progression/DataManager.h"
#include "game/progression/ResourcesManager.h"
#include "game/run/Game.h"

#include <string>

class MenusFixture : public KitFixture {
protected:
    // Builds the singletons and instantiates `screen` ("Menus/MenuWin") under a canvas.
    wisp::Entity* Build(const std::string& screen, int heroes = 3) {
        Launch();
        world = wisp::Entity::Create("World");
        auto* holder = wisp::Entity::Create("GameHolder", world);
        holder->SetActive(false);
        game = holder->AddComponent<Game>();
        dataManager = world->AddComponent<DataManager>();
        bonusManager = world->AddComponent<BonusManager>();
        game->bonusManager = bonusManager;
        resources = world->AddComponent<ResourcesManager>();
        for (int i = 0; i < heroes; ++i) {
            auto* hero = wisp::Entity::Create("Hero" + std::to_string(i), world)->AddComponent<CharacterHero>();
            hero->hero = HeroType(i);
            hero->sprite = wisp::Resources::Load<wisp::Sprite>("Sprites/Game/Flash");
            resources->unlockableHeros.emplace_back(hero);
        }
        resources->SetupUnlockHeroIndex();
        auto* canvas = wisp::Entity::Create("Canvas", world);
        canvas->AddComponent<wisp::RectTransform>();
        canvas->AddComponent<wisp::Canvas>();
        auto* scaler = canvas->AddComponent<wisp::CanvasScaler>();
        scaler->uiScaleMode = wisp::UIScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = wisp::Vec2(1080, 2340);
        auto templ = wisp::Resources::Load<wisp::Template>(screen);
        EXPECT_TRUE(templ) << screen;
        root = wisp::Instantiate(*templ, canvas);
        engine->Step();
        return root;
    }
    wisp::Entity* At(const std::string& path) const {
        wisp::Entity* e = root->Find(path);
        EXPECT_TRUE(e) << path;
        return e;
    }

    wisp::Entity* world = nullptr;
    wisp::Entity* root = nullptr;
    Game* game = nullptr;
    DataManager* dataManager = nullptr;
    BonusManager* bonusManager = nullptr;
    ResourcesManager* resources = nullptr;
};
