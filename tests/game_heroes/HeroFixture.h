#pragma once
// The real game scene on the developer track with the shipped hero models and portal: places
// portals in the player's path and reads what the possession left behind.
#include "game_run/RunFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "game/characters/Hero.h"
#include "game/characters/Portal.h"

class HeroFixture : public RunFixture {
protected:
    // A portal of `type` straight ahead of the player's runner, `ahead` units away.
    Portal& PortalAhead(HeroType type, float ahead = 0.6f) {
        wisp::Vec3 at = runner().transform().position() + wisp::Vec3(0, 0, ahead);
        at.y = 0;
        wisp::Entity* gate = Instantiate(*PortalTemplate(), &map().entity(), at, wisp::Quat(1, 0, 0, 0));
        Portal& portal = *gate->GetComponent<Portal>();
        portal.type = type;
        return portal;
    }
    // Advances until the runner's hero is of `type` (or `seconds` pass); true when it is.
    bool RunUntilHero(HeroType type, double seconds = 1.5) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (runner().hero && runner().hero->heroType == type) return true;
            engine->Step();
        }
        return runner().hero && runner().hero->heroType == type;
    }
    static std::shared_ptr<wisp::Template> PortalTemplate() {
        return wisp::Resources::Load<wisp::Template>("Tracks/Props/Portal");
    }
    static size_t LiveVoices(const std::string& clip) {
        auto& silent = dynamic_cast<wisp::SilentAudioBackend&>(wisp::AudioSystem::Get().backend());
        return silent.VoicesOf(clip).size();
    }
};
