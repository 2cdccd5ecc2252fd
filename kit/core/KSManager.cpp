#include "kit/core/KSManager.h"

wisp::Ref<KSManager> KSManager::instance;

void KSManager::Awake() {
    if (!instance) instance = this;
}

WISP_REGISTER(KSManager, nullptr)
