/*
 * Applies a hero's upgrade and the short invincibility that follows a pass through a wall. Upgrade
 * marks, recolours and enlarges the hero, then branches by type: the fast heroes go through
 * UpgradeSpeed, which hands on to the FireMan or SilverSurfer extras. TeleporteBetweenWall ends in
 * Invicible, whose routine clears the flag again. The speed, layer and teleport steps act on
 * PLAYER->character, so they need a current player runner.
 */
#include "game/characters/Hero.h"

#include "engine/content/Reflection.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/animation/CharacterAnimator.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/powers/SharkMan.h"
#include "game/run/Trace.h"

using namespace wisp;

namespace {
Routine InvincibleFor(Ref<Hero> hero, float seconds) {
    hero->invincible = true;
    co_await WaitSeconds{seconds};
    // The hero may be destroyed during the wait, so the reference is tested again before the
    // write.
    if (hero) hero->invincible = false;
}
}  // namespace

void Hero::Start() { heroCollider = GetComponent<Collider>(); }

bool Hero::IsPlayers() const { return PLAYER && PLAYER->character && PLAYER->character->hero == this; }

void Hero::Upgrade() {
    if (!IsPlayers()) return;
    _isUpgrade = true;
    // The two lists pair up by index, and the shorter one sets the end. An entry with no renderer,
    // or with a material index outside that renderer's range, is skipped: index 2 on a renderer
    // with two materials changes nothing.
    for (size_t i = 0; i < meshToColor.size() && i < materialId.size(); ++i) {
        Renderer* r = meshToColor[i].Get();
        if (!r || materialId[i] < 0 || materialId[i] >= r->materialCount()) continue;
        r->materials()[size_t(materialId[i])]->color = upgradeColor;
    }
    transform().SetLocalScale(transform().localScale() * sizeMultUpgrade);
    switch (heroType) {
        case HeroType::Flash:
        case HeroType::FireMan:
        case HeroType::SilverSurfer:
        case HeroType::SuperMan:
            UpgradeSpeed();
            break;
        case HeroType::SharkMan:
            if (SharkMan* shark = GetComponent<SharkMan>()) shark->Upgrade();
            break;
        default:
            break;
    }
    if (upgradeToActive) upgradeToActive->SetActive(true);
    // Sent after the switch, so the traced speed is already the upgraded one.
    Trace::Event("upgrade", {{"runner", PLAYER->character->entity().name()},
                             {"hero", HeroName(heroType)},
                             {"speed", PLAYER->character->characterSpeed}});
}

void Hero::UpgradeSpeed() {
    // The size multiplier feeds the speed too: at 1.2 the factor is 1.8, and a speed of 0.1
    // becomes 0.18.
    const float factor = sizeMultUpgrade * 1.5f;
    speed *= factor;
    specialSpeed *= factor;
    // The runner keeps its own speed value, so the new one has to be copied over.
    PLAYER->character->characterSpeed = speed;
    if (heroType == HeroType::FireMan) {
        UpgradeFireMan();
        // FireMan's trails get the whole flame gradient instead of the plain start colour set
        // below.
        return;
    }
    for (TrailRenderer* trail : GetComponentsInChildren<TrailRenderer>()) trail->SetStartColor(upgradeColor);
    if (heroType == HeroType::SilverSurfer) UpgradeSurfer();
}

void Hero::UpgradeFireMan() {
    // A cold blue flame; the third key's blue is far above 1 and saturates.
    Gradient flame;
    flame.SetKeys({{{1, 1, 1}, 0}, {{0.094f, 1, 0.937f}, 0.174f}, {{0, 0.188f, 255}, 0.535f}, {{0, 0, 0}, 1}},
                  {{1, 0}, {1, 0.174f}, {1, 0.535f}, {0, 1}});
    for (ParticleEffect* effect : GetComponentsInChildren<ParticleEffect>()) effect->colorOverLifetime = flame;
    for (TrailRenderer* trail : GetComponentsInChildren<TrailRenderer>()) trail->colorGradient = flame;
}

void Hero::UpgradeSurfer() { PLAYER->character->entity().SetLayer(Layers::NameToLayer("Ghost")); }

void Hero::TeleporteBetweenWall(Transform& wall) {
    Transform& runner = PLAYER->character->transform();
    Vec3 f = runner.forward();
    Vec3 w = wall.position();
    // Measured from the wall's position, not the runner's: heading along +z at a wall with z 10,
    // the runner lands at z 10.2. Its height is kept.
    runner.SetPosition({w.x + f.x / 5, runner.position().y, w.z + f.z / 5});
    Invicible(*this);
}

void Hero::Invicible(Hero& target) {
    // An earlier timer must not end the new period: passes at 0 s and 0.3 s give protection until
    // 0.8 s, not 0.5 s.
    StopRoutine(_invincibility);
    _invincibility = StartRoutine(InvincibleFor(Ref<Hero>(&target), 0.5f));
}

WISP_FIELDS(Hero, heroType, invincible, fly, kinematic, activated, speed, specialSpeed, animator, heroCollider,
            pocessingFX, shield, sizeMultUpgrade, upgradeColor, meshToColor, materialId, upgradeToActive,
            upgradeToSpawn, posToSpawnUpgrade)
