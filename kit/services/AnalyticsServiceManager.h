#pragma once
// Switches the analytics SDK's data collection on once its dependency check has answered.
#include "engine/core/Component.h"
#include "kit/core/BaseManager.h"

class AnalyticsServiceManager : public BaseManager {
public:
    WISP_TYPE(AnalyticsServiceManager, BaseManager)

    void Start() override;
};
