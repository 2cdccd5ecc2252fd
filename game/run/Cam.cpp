#include "game/run/Cam.h"
#include "engine/content/Reflection.h"

WISP_FIELDS(Cam)
