/*
 * Registers this manager with the hub, where other code finds it.
 */
#include "kit/services/PushNotificationManager.h"
#include "engine/content/Reflection.h"

#include "kit/core/KSManager.h"

void PushNotificationManager::Awake() { ksManager()->pushNotificationManager = this; }

WISP_FIELDS(PushNotificationManager)
