#include "game/progression/ResourcesManager.h"
#include "engine/content/Reflection.h"

WISP_FIELDS(ResourcesManager)
