#pragma once
// The publisher kit's hub: one per process, reachable as KSManager::instance.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

class KSManager : public wisp::Component {
public:
    WISP_TYPE(KSManager)
    // The live hub, or empty.
    static wisp::Ref<KSManager> instance;

    void Awake() override;
};
