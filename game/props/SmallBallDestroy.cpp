/*
 * Hands the entity to the trash, whose children Game::ClearTrash destroys before the next level is
 * built.
 */
#include "game/props/SmallBallDestroy.h"

#include "engine/content/Reflection.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "game/run/Game.h"

void SmallBallDestroy::Start() { entity().SetParent(&GAME->trash->entity()); }

WISP_FIELDS(SmallBallDestroy)
