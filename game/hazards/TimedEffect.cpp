/*
 * Schedules its entity's destruction in Start, `lifetime` ahead.
 */
#include "game/hazards/TimedEffect.h"

#include "engine/content/Reflection.h"
#include "engine/core/Engine.h"

void TimedEffect::Start() { wisp::Destroy(&entity(), lifetime); }

WISP_FIELDS(TimedEffect, lifetime)
