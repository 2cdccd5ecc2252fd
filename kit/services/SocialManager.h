#pragma once
// Starts the social SDK when the configuration names a social application, and reports app
// activation once it is initialised. While the SDK's own screens cover the game, game time stops.
#include "engine/core/Component.h"
#include "kit/core/BaseManager.h"

class SocialManager : public BaseManager {
public:
    WISP_TYPE(SocialManager, BaseManager)

    void Awake() override;

private:
    void InitCallback();
    void OnHideUnity(bool gameShown);

    bool _isEnable = false;
};
