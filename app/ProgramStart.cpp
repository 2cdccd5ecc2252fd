#include "ProgramStart.h"

#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "game/trace/KitEventTrace.h"
#include "kit/core/KSConfig.h"
#include "kit/core/KSManager.h"

#include <iostream>

using namespace wisp;

bool StartKitAndFirstScene(const Options& o) {
    if (!o.apiBase.empty()) KSConfig::OverrideApiBase(o.apiBase);
    KSBootstrapper::ExecuteKSManager();
    if (!KSManager::instance) {
        std::cerr
            << "cannot start the publisher kit: its hub template \"KSManager\" is broken (see the errors above)\n";
        return false;
    }
    KitEventTrace::Attach(*KSManager::instance);
    if (!SceneManager::LoadScene(o.scene)) {
        std::cerr << "cannot load the scene '" << o.scene << "'\n";
        return false;
    }
    return true;
}
