#include "game/characters/Player.h"

WISP_REGISTER(Player, [](auto& t) { t.template Base<KSBehaviour>(); })
