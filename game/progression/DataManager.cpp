#include "game/progression/DataManager.h"

WISP_REGISTER(DataManager, [](auto& t) { t.template Base<KSBehaviour>(); })
