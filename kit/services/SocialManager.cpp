/*
 * Starts the social SDK on Awake and reports app activation once it is up. Without an application
 * id _isEnable stays false and the SDK is not touched.
 */
#include "kit/services/SocialManager.h"
#include "engine/content/Reflection.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/sdk/SocialSdk.h"
#include "kit/core/KSManager.h"

using namespace wisp;

void SocialManager::Awake() {
    KSManager* hub = ksManager();
    hub->socialManager = this;
    if (hub->ksConfig->SocialAppId.empty()) {
        KSConfig::LogWarning("[Social] not init: no social application id");
        return;
    }
    _isEnable = true;
    SocialSdk& sdk = SocialSdk::Get();
    // An SDK that is already up is not initialised again, but the activation is still reported.
    if (sdk.IsInitialized()) {
        InitCallback();
        return;
    }
    // The SDK keeps these callbacks and may call them after this component is destroyed, so they
    // test a handle first.
    Ref<SocialManager> self(this);
    sdk.Initialize(
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool gameShown) {
            if (self) self->OnHideUnity(gameShown);
        });
}

void SocialManager::InitCallback() {
    if (!_isEnable) return;
    if (SocialSdk::Get().IsInitialized())
        SocialSdk::Get().ActivateApp();
    else
        Log::Info("[Social] Failed to Initialize the social SDK");
}

void SocialManager::OnHideUnity(bool gameShown) {
    if (_isEnable) Time::SetTimeScale(gameShown ? 1.0f : 0.0f);
}

WISP_FIELDS(SocialManager)
