/*
 * Gathers the enabled providers on Awake and passes events and consent on to them. Awake has to
 * run before Init, which starts just the providers gathered there.
 */
#include "kit/services/MmpManager.h"
#include "engine/content/Reflection.h"

#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"
#include "kit/services/AttributionManager.h"

using namespace wisp;

void MmpManager::Awake() {
    KSManager* hub = ksManager();
    hub->mmpManager = this;
    if (hub->ksConfig->MmpAttribution && attributionManager) _mmps.emplace_back(attributionManager.Get());
    hub->mmpEventRequested.Add(this, &MmpManager::SendEvent);
}

// Providers are started before the stored consent is passed on, because they ignore consent until
// their own Init has run. With no answer stored, none is sent.
void MmpManager::Init() {
    for (const Ref<MmpBaseManager>& mmp : _mmps) {
        mmp->entity().SetActive(true);
        mmp->Init();
    }
    // The player's answer on the ads consent form holds for attribution too.
    if (std::optional<bool> consent = ksManager()->dataManager->GetAdsConsent()) SetConsent(*consent);
    // Raised even when the list is empty, so listeners are not left waiting when attribution is
    // switched off.
    ksManager()->OnMmpsInit.Invoke();
    _isInit = true;
}

void MmpManager::SendEvent(const std::string& eventName) {
    for (const Ref<MmpBaseManager>& mmp : _mmps)
        if (mmp) mmp->SendEvent(eventName);
}

void MmpManager::SetConsent(bool consent) {
    for (const Ref<MmpBaseManager>& mmp : _mmps)
        if (mmp) mmp->SetConsent(consent);
}

WISP_FIELDS(MmpManager, attributionManager)
