/*
 * Exposes the entry's four fields to content loading by name.
 */
#include "game/progression/CharacterHero.h"
#include "engine/content/Reflection.h"

WISP_FIELDS(CharacterHero, sprite, label, hero, unlocked)
