#pragma once
// Fans attribution events out to the active providers. The providers start once the ad
// mediation SDK reports ready (Init, called by the ads manager); the hub's OnMmpsInit is raised
// then, once, and the names the hub sends through SendMmpEvent arrive here.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/services/MmpBaseManager.h"

#include <string>
#include <vector>

class AttributionManager;

class MmpManager : public BaseManager {
public:
    WISP_TYPE(MmpManager, BaseManager)

    // The attribution provider, set in the hub's template (its entity starts inactive).
    wisp::Ref<AttributionManager> attributionManager;

    // Activates and initialises every provider, then raises the hub's OnMmpsInit.
    void Init();
    void SendEvent(const std::string& eventName);
    void SetConsent(bool consent);
    bool IsInit() const { return _isInit; }

    void Awake() override;

private:
    std::vector<wisp::Ref<MmpBaseManager>> _mmps;
    bool _isInit = false;
};
