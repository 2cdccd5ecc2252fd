#include "game/characters/Hero.h"

#include "engine/content/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/animation/CharacterAnimator.h"

WISP_FIELDS(Hero, heroType, invincible, fly, kinematic, activated, speed, specialSpeed, animator, heroCollider,
            pocessingFX, shield, sizeMultUpgrade, upgradeColor, meshToColor, materialId, upgradeToActive,
            upgradeToSpawn, posToSpawnUpgrade)
