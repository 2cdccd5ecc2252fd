#include "game/progression/ResourcesManager.h"

WISP_REGISTER(ResourcesManager, [](auto& t) { t.template Base<KSBehaviour>(); })
