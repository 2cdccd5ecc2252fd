#pragma once
// A hero model's tuning, read by the runner that possesses it: speed, flight and physics mode,
// protection and its upgrade look; the one-time upgrade a second portal of the same hero gives
// the player, and the short invincibility of a hero passing through a wall.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "game/characters/HeroType.h"
#include "game/run/KSBehaviour.h"

#include <memory>
#include <vector>

namespace wisp {
class Collider;
class Renderer;
class Transform;
}  // namespace wisp
class CharacterAnimator;

class Hero : public KSBehaviour {
public:
    WISP_TYPE(Hero, KSBehaviour)

    HeroType heroType = HeroType::Flash;
    bool invincible = false;
    bool fly = false;
    bool kinematic = false;
    bool activated = false;
    // World units per physics step, before the runner's multiplier.
    float speed = 0.1f;
    float specialSpeed = 0.1f;
    wisp::Ref<CharacterAnimator> animator;
    wisp::Ref<wisp::Collider> heroCollider;
    wisp::Ref<wisp::Entity> pocessingFX;
    wisp::Ref<wisp::Transform> shield;
    float sizeMultUpgrade = 1;
    wisp::Color upgradeColor{1, 1, 1, 1};
    std::vector<wisp::Ref<wisp::Renderer>> meshToColor;
    std::vector<int> materialId;
    wisp::Ref<wisp::Entity> upgradeToActive;
    std::shared_ptr<wisp::Template> upgradeToSpawn;
    wisp::Ref<wisp::Transform> posToSpawnUpgrade;

    bool isUpgrade() const { return _isUpgrade; }

    // Upgrades this hero if it is the player's current one: recolour, grow, and by type a
    // faster run. A rival's hero never upgrades.
    void Upgrade();
    void UpgradeSpeed();
    void UpgradeFireMan();
    void UpgradeSurfer();
    // Puts the player's runner 0.2 past the wall along its heading and makes it invincible.
    void TeleporteBetweenWall(wisp::Transform& wall);
    // `hero` is invincible until 0.5 s of game time after the latest start.
    void Invicible(Hero& hero);

    void Start() override;

private:
    bool IsPlayers() const;

    bool _isUpgrade = false;
    wisp::RoutineHandle _invincibility;
};
