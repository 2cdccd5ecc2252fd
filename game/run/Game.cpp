#include "game/run/Game.h"
#include "engine/content/Reflection.h"

WISP_FIELDS(Game)
