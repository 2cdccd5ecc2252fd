/*
 * Schedules its entity's destruction in Awake, `seconds` ahead.
 */
#include "game/hazards/SelfDestruct.h"

#include "engine/content/Reflection.h"
#include "engine/core/Engine.h"

void SelfDestruct::Awake() { wisp::Destroy(&entity(), seconds); }

WISP_FIELDS(SelfDestruct, seconds)
