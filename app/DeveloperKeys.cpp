#include "DeveloperKeys.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "kit/ads/AdsManager.h"
#include "kit/audio/SoundManager.h"
#include "kit/core/KSManager.h"
#include "kit/settings/SettingsWindow.h"

using namespace wisp;

namespace {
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
        if (Input::GetKeyDown(Key::F6)) {
            bool shown = ads->ShowInterstitial([] { Log::Info("Developer key: interstitial done"); }, -1, true);
            Log::Info(std::string("Developer key: interstitial ") +
                      (shown ? "shown" : "not shown (not ready, or the run's first request only arms)"));
        }
        if (Input::GetKeyDown(Key::F7)) {
            bool shown = ads->ShowRewarded([](bool earned) {
                Log::Info(std::string("Developer key: rewarded done, reward ") + (earned ? "earned" : "not earned"));
            });
            Log::Info(std::string("Developer key: rewarded ") + (shown ? "shown" : "not shown (not ready)"));
        }
    }
}
