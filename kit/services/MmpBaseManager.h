#pragma once
// Base of the attribution providers (mobile measurement partners) that MmpManager fans events
// out to. A provider ignores events and consent until its Init has run.
#include "kit/core/BaseManager.h"

#include <string>

class MmpBaseManager : public BaseManager {
public:
    virtual void Init() {}
    virtual void SendEvent(const std::string& eventName) { (void)eventName; }
    virtual void SetConsent(bool consent) { (void)consent; }
};
