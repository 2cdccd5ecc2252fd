/*
 * Keeps the shared hub reference, empties it at engine shutdown, and skips the teardown hook once
 * the quit callback has run.
 */
#include "kit/core/BaseManager.h"

#include "engine/core/Engine.h"
#include "kit/core/KSManager.h"

using namespace wisp;

KSManager* BaseManager::ksManager() const { return s_ksManager.Get(); }

void BaseManager::SetKSManager(KSManager* hub) {
    s_ksManager = hub;
    Engine::AddShutdownReset([] { s_ksManager.Reset(); });
}

void BaseManager::OnApplicationQuit() { isQuitting = true; }

void BaseManager::OnDestroy() {
    if (!isQuitting) OnTeardownNotQuitting();
}
