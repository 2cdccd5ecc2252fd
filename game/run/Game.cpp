#include "game/run/Game.h"

WISP_REGISTER(Game, [](auto& t) { t.template Base<KSBehaviour>(); })
