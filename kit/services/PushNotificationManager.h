#pragma once
// Local notifications: nothing to do on this platform, but analytics reports the status.
#include "engine/core/Component.h"
#include "kit/core/BaseManager.h"

#include <string>

class PushNotificationManager : public BaseManager {
public:
    WISP_TYPE(PushNotificationManager, BaseManager)

    std::string GetStatus() const { return ""; }
    void DeleteNotification(const std::string& key) { (void)key; }

    void Awake() override;
};
