#include "kit/core/BaseManager.h"

#include "kit/core/KSManager.h"

KSManager* BaseManager::ksManager() const { return s_ksManager.Get(); }

void BaseManager::SetKSManager(KSManager* hub) { s_ksManager = hub; }

void BaseManager::OnApplicationQuit() { isQuitting = true; }

void BaseManager::OnDestroy() {
    if (!isQuitting) OnTeardownNotQuitting();
}
