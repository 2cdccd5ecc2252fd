/*
 * Polls the function keys once per frame and passes each press straight to the kit hub. F2 works
 * in any build; the music and ad keys need a developer build. Nothing happens while the hub does
 * not exist.
 */
#include "DeveloperKeys.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "kit/ads/AdsManager.h"
#include "kit/audio/SoundManager.h"
#include "kit/core/KSManager.h"
#include "kit/settings/SettingsWindow.h"

#include <memory>
#include <string>

using namespace wisp;

namespace {
// Remembers what F5 last asked for, not what is playing: the first press starts the theme and the
// next stops it.
bool g_musicOn = false;
}

void DeveloperKeys::Handle(bool developerBuild) {
    KSManager* hub = KSManager::instance.Get();
    if (!hub) return;
    if (Input::GetKeyDown(Key::F2) && !SettingsWindow::Open()) Log::Warning("The settings window cannot open");
    if (!developerBuild) return;
    if (Input::GetKeyDown(Key::F5) && hub->soundManager) {
        g_musicOn = !g_musicOn;
        if (g_musicOn)
            hub->soundManager->PlayMusic("Theme", 1.0f);
        else
            hub->soundManager->StopMusic();
    }
    if (AdsManager* ads = hub->adsManager.Get()) {
        // A request that shows nothing answers at once, before it returns: only a shown ad
        // has an end worth logging (the kit logged why nothing showed).
        if (Input::GetKeyDown(Key::F6)) {
            // Shared with the callback, which may run after Handle has returned. It stays false
            // until ShowInterstitial returns, so a callback made during the call logs nothing.
            auto shown = std::make_shared<bool>(false);
            *shown = ads->ShowInterstitial(
                [shown] {
                    if (*shown) Log::Info("Developer key: interstitial closed");
                },
                -1, true);
            Log::Info(std::string("Developer key: interstitial ") + (*shown ? "shown" : "not shown"));
        }
        if (Input::GetKeyDown(Key::F7)) {
            // The same arrangement as for F6, with the callback also told whether the reward was
            // earned.
            auto shown = std::make_shared<bool>(false);
            *shown = ads->ShowRewarded([shown](bool earned) {
                if (*shown)
                    Log::Info(std::string("Developer key: rewarded closed, reward ") +
                              (earned ? "earned" : "not earned"));
            });
            Log::Info(std::string("Developer key: rewarded ") + (*shown ? "shown" : "not shown"));
        }
    }
}
