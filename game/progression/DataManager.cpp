#include "game/progression/DataManager.h"
#include "engine/content/Reflection.h"

WISP_FIELDS(DataManager)
