#pragma once
// The kit on the recording HTTP service, whose requests the tests look at and answer by hand.
#include "support/KitFixture.h"

#include "engine/platform/ScriptedHttp.h"

#include <memory>
#include <string>
#include <vector>

class ScriptedKitTest : public KitFixture {
protected:
    ScriptedKitTest() { UseQuickAds(); }
    wisp::ScriptedHttp* http = nullptr;  // the running engine's

    static constexpr const char* kApiBase = "https://games-api.test/v";
    // The games API base the kit starts with: the shipped configuration has none.
    std::string apiBase = kApiBase;

    // Starts the kit and runs its first frame.
    void Start() {
        config->ApiUrlProd = apiBase;
        KitFixture::Start(NewHttp());
        Frame();
    }
    // Quits and starts again on the same preferences, with a new HTTP service.
    void Restart() {
        KitFixture::Restart(NewHttp());
        Frame();
    }
    // Session posts sent so far.
    std::vector<std::shared_ptr<wisp::HttpRequest>> Posts() const {
        std::vector<std::shared_ptr<wisp::HttpRequest>> posts;
        for (const auto& r : http->sent())
            if (r->url().ends_with("/analytics/session")) posts.push_back(r);
        return posts;
    }

private:
    std::unique_ptr<wisp::ScriptedHttp> NewHttp() {
        auto scripted = std::make_unique<wisp::ScriptedHttp>();
        http = scripted.get();
        return scripted;
    }
};
