/*
 * Gives the marker type an empty field list, since it declares no data.
 */
#include "game/run/Shortcut.h"
#include "engine/content/Reflection.h"

WISP_FIELDS(Shortcut)
