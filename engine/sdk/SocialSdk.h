#pragma once
// A social SDK: initialised once, then told when the app is activated. While the SDK shows
// its own screens it asks the game to hide (and to show again afterwards).
#include "engine/platform/Service.h"

#include <functional>
#include <memory>

namespace wisp {

class SocialSdk : public Service {
public:
    static SocialSdk& Get() { return ServiceSlot<SocialSdk>::Get(); }
    static SocialSdk& Install(std::unique_ptr<SocialSdk> sdk) {
        return ServiceSlot<SocialSdk>::Install(std::move(sdk));
    }
    static std::unique_ptr<SocialSdk> CreateDefault(); // LocalSocialSdk

    virtual bool IsInitialized() const = 0;
    // Asynchronous: `initialized` runs on a following frame. `hideGame(gameShown)` runs
    // whenever the SDK's own screens appear (false) or go away (true).
    virtual void Initialize(std::function<void()> initialized, std::function<void(bool gameShown)> hideGame) = 0;
    virtual void ActivateApp() = 0;
};

} // namespace wisp
