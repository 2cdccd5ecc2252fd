#include "game/characters/Player.h"
#include "engine/content/Reflection.h"

WISP_FIELDS(Player)
