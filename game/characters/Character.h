#pragma once
// A runner, the player's or a rival: a ghost that may possess a hero. Advances in physics
// steps while the game is Playing, rivals steer toward their waypoint, the player turns with
// the drag, and an easy-mode edge guard keeps the player's hero on the track.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/characters/HeroType.h"
#include "game/characters/SpecialState.h"
#include "game/run/KSBehaviour.h"
#include "game/run/States.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace wisp {
class Collider;
class RigidBody;
class SkinnedMeshRenderer;
class Transform;
}  // namespace wisp
class CharacterAnimator;
class Hero;
class Hulk;
class SharkMan;
class SuperMan;

class Character : public KSBehaviour {
public:
    WISP_TYPE(Character, KSBehaviour)

    // Scale of each hero model when possessed, by hero type 0..10.
    static constexpr std::array<float, kHeroCount> SIZES = {1, 1, 3, 1, 0.5f, 1.5f, 0.75f, 1, 1, 1, 0.5f};
    static constexpr float PLAYER_SPEED_MULTIPLIER = 1.2f;
    // Rivals' speed factor by difficulty (EASY, MEDIUM, HARD).
    static constexpr std::array<float, 3> AI_SPEED_MULTIPLIER_DIFFICULTY = {0.8f, 1.0f, 1.3f};
    // Largest turn of a rival per physics step, degrees.
    static constexpr float SPEED_ROTATION = 10.0f;
    static constexpr int kProbeCount = 30;

    // Rivals' speed factor for a stored difficulty; values outside 0..2 read as MEDIUM.
    static float AiSpeedMultiplier(int difficulty);

    bool isPlayer() const { return _isPlayer; }
    bool GetIsPlayer() const { return _isPlayer; }
    bool isMoving() const { return _isMoving; }
    void SetIsMoving(bool moving) { _isMoving = moving; }

    // Hero models by hero type; the player's runner's array serves every runner.
    std::vector<std::shared_ptr<wisp::Template>> Heroes;
    bool hasShield = false;
    bool isGiant = false;
    bool hasHero = false;
    // World units per physics step.
    float characterSpeed = 0.06f;
    wisp::Ref<CharacterAnimator> animator;
    wisp::Ref<wisp::SkinnedMeshRenderer> ghostRenderer;
    wisp::Ref<Hero> hero;
    wisp::Ref<wisp::Entity> pocessingFx;
    wisp::Ref<wisp::Entity> spawnFX;
    // A child of a rival used to compute its heading.
    wisp::Ref<wisp::Transform> aiSteer;
    // A rival's current waypoint; written by the map.
    wisp::Ref<wisp::Transform> aiCurrentTarget;

    // Ring of ground-probe offsets (player only) and the ones found off the ground.
    std::array<wisp::Vec3, kProbeCount> raycastPos{};
    std::vector<int> posOffGround;

    // Prepares the runner for a level; called by the map.
    void Init();
    // Turns by `deltaX` degrees about the vertical axis (positive: clockwise seen from above).
    void Turn(float deltaX);
    void Game_onStateChanged(States state);
    // Loses the hero form: the model is left dying on the track and the runner goes on as a
    // ghost a second later. Without a hero only the sound, the physics reset and the height
    // reset happen.
    void HeroToGhost();

    // Possession. A portal of the last hero taken upgrades it; any other is taken unless the
    // 2 s lock of the previous one still runs (the player hears and feels every contact).
    void OnPortalCollidion(wisp::Collider& other);
    void LockPortal(HeroType heroType);
    // Possesses `heroType`, leaving a current hero's model hidden where it stands.
    void SetHero(HeroType heroType);
    void InstantiateHero(const wisp::Template& heroGM, float scale);
    void GhostToHero(Hero& newHero);
    // One frame after a possession: the physics mode of the new form, raising a new flyer 0.5
    // and lowering a grounded kinematic hero that replaces a flyer by as much.
    void SetupHeroPosition(Hero* oldHero);
    void UpgradeHero();
    void SetHeroLayer();
    void SetupIceQueen();
    // A SharkMan model's water moves set the runner's speed, while it is this runner's hero.
    void SetupSharkMan();
    void SetupShark(SharkMan& shark);
    // The hero's speed as it is, without multiplier.
    void WaterEvent(SpecialState waterState);
    void SetupSuperMan();
    // A flying hero lands and runs on at its special speed.
    void Land();
    // The hero's speed with the player's multiplier, for any runner; nothing for a ghost.
    void ResetSpeed();
    HeroType recentPortal() const { return _recentPortal; }
    bool canTakePortal() const { return _canTakePortal; }

    // The rotation the body will have after the next physics step: a turn or an edge-guard
    // correction made since the last step, else the body's own.
    wisp::Quat PendingRotation() const;
    wisp::RigidBody* rigidBody() const;
    float baseSpeed() const { return _baseSpeed; }
    CharacterAnimator* baseAnimator() const;

    // Contacts by the other collider's tag, in this order: a speed pad (the player's runner
    // only), a heavy wall, an obstacle, a portal, a "Death" zone that leaves the runner behind
    // and loses the player's run (a kinematic hero is immune).
    void OnTriggerEnter(wisp::Collider& other) override;
    // The heavy-wall rule ("BigWall"): Hulk smashes, a giant passes, SuperMan breaks walls on
    // DESTROY levels. True when the contact is used up.
    bool IsHulkOnCollision(wisp::Collider& other, Hulk* hulk, SuperMan* superMan);
    // An obstacle hit by a hero: a trip on levels where runners do not die, else the shield,
    // else the hero form, unless the runner is protected (Hulk, giant, invincible).
    void OnObstacleCollision(wisp::Collider& other, Hulk* hulk);
    void LoseShield();
    // Half speed for `time` seconds; the player then runs 1.2 times its pre-trip speed.
    void Tripping(float time);

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTeardownNotQuitting() override;

protected:
    // Where hero forms hook in: the per-frame guard applies only to some possessed heroes.
    virtual bool EdgeGuardApplies() const;

    wisp::Ref<wisp::RigidBody> _rbCharacter;
    bool _canTakePortal = false;
    float _baseSpeed = 0;
    wisp::Ref<CharacterAnimator> _baseAnimator;
    HeroType _recentPortal = HeroType::Ghost;

private:
    // Runs `action` after `delay` only if the runner has not changed form meanwhile, so a late
    // step of a possession or a loss never acts on a newer form.
    void InvokeForThisForm(float delay, std::function<void()> action);
    void TakeBoost();
    // A "Death" zone: the runner stays behind under the trash; the player's run is lost.
    void Fall();
    // No Hulk form, no Giant bonus, no invincible hero: obstacles hurt.
    bool Unprotected(const Hulk* hulk) const;
    // Levels where obstacles only trip the runner.
    bool DoNotDieLevel() const;
    void MoveRotationPending(const wisp::Quat& rotation);
    void SteerTowardTarget();
    void EdgeGuard();

    bool _isPlayer = false;
    bool _isMoving = false;
    bool _listening = false;
    bool _hasPendingRotation = false;
    // Counts form changes (possessions and hero losses).
    int _form = 0;
    wisp::Quat _pendingRotation{1, 0, 0, 0};
};
