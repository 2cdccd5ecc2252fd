#include "kit/services/PushNotificationManager.h"

#include "kit/core/KSManager.h"

void PushNotificationManager::Awake() { ksManager()->pushNotificationManager = this; }

WISP_REGISTER(PushNotificationManager, nullptr)
