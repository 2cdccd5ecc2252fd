/*
 * Moves a runner along its heading in physics steps and switches it between ghost and hero form.
 * Init has to come first, since it finds the body and decides whether this is the player; Start
 * then stores the ghost speed and animator that a lost hero falls back to. Trigger contacts drive
 * the form: a portal leads through SetHero and InstantiateHero to GhostToHero, an obstacle to a
 * trip, a spent shield or HeroToGhost. Turns from the different sources share one pending rotation
 * until the next step. A form counter cancels delayed steps left over from an earlier form.
 */
#include "game/characters/Character.h"

#include "engine/content/Reflection.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/animation/Animator.h"
#include "game/animation/CharacterAnimator.h"
#include "game/characters/Hero.h"
#include "game/characters/Player.h"
#include "game/characters/Portal.h"
#include "game/hazards/Saw.h"
#include "game/hazards/Wall.h"
#include "game/progression/DataManager.h"
#include "game/progression/DifficultyManager.h"
#include "game/progression/ResourcesManager.h"
#include "game/powers/Hulk.h"
#include "game/powers/LaserIce.h"
#include "game/powers/SharkMan.h"
#include "game/powers/SuperMan.h"
#include "game/run/Cam.h"
#include "game/run/Game.h"
#include "game/run/Map.h"
#include "game/run/Trace.h"
#include "kit/audio/SoundManager.h"
#include "kit/audio/VibrationManager.h"
#include "kit/core/KSManager.h"

#include <cmath>
#include <string>

using namespace wisp;

namespace {
// The probes start a little above the runner's feet so a runner standing exactly on the
// surface still finds it; they reach as deep as a 0.1 ray from the feet would.
constexpr float kProbeLift = 0.05f;
constexpr float kProbeDepth = 0.1f;

// Without a data manager the difficulty reads as 1, which gives rivals a factor of 1.0 and keeps
// the edge guard off.
int StoredDifficulty() { return KSBehaviour::DATAMANAGER ? KSBehaviour::DATAMANAGER->GetDifficulty() : 1; }
}  // namespace

float Character::AiSpeedMultiplier(int difficulty) {
    if (difficulty < 0 || difficulty >= int(AI_SPEED_MULTIPLIER_DIFFICULTY.size()))
        difficulty = int(Difficulty::MEDIUM);
    return AI_SPEED_MULTIPLIER_DIFFICULTY[size_t(difficulty)];
}

RigidBody* Character::rigidBody() const { return _rbCharacter.Get(); }

CharacterAnimator* Character::baseAnimator() const { return _baseAnimator.Get(); }

void Character::Init() {
    KSBehaviour::Awake();
    _canTakePortal = true;
    // The flag keeps a repeated Init from subscribing twice; teardown clears it again.
    if (!_listening) {
        GAME->onStateChanged.Add(this, &Character::Game_onStateChanged);
        _listening = true;
    }
    _rbCharacter = GetComponent<RigidBody>();
    // The player's runner is recognised by identity, so PLAYER->character has to be assigned
    // before this call, or the runner is scaled and steered as a rival.
    if (PLAYER && PLAYER->character == this) {
        _isPlayer = true;
        characterSpeed *= PLAYER_SPEED_MULTIPLIER;
    } else {
        characterSpeed *= AiSpeedMultiplier(StoredDifficulty());
    }
    CAM->SetCamera(HeroType::Ghost, false, SpecialState::None);
}

// Relies on Init having set _isPlayer and scaled the speed: with the default 0.06 the player's
// ghost speed is stored as 0.072. A lost hero later returns to this speed and animator.
void Character::Start() {
    _baseSpeed = characterSpeed;
    _baseAnimator = animator;
    if (!_isPlayer) return;
    for (int i = 0; i < kProbeCount; ++i) {
        // Places 30 probes 12 degrees apart on a circle of radius 0.2, counting down from 360:
        // probe 0 points forward, probe 1 sits at 348 degrees.
        float degrees = 360.0f - float(i) / float(kProbeCount) * 360.0f;
        raycastPos[size_t(i)] = math::AngleAxis(degrees, math::Up()) * math::Forward() * 0.2f;
    }
    posOffGround.reserve(kProbeCount);
}

// The body takes a new rotation only when the step is simulated, so turns made between two steps
// must build on the pending value. Two drags of 5 degrees then add up to 10, where reading the
// body would lose the first.
Quat Character::PendingRotation() const {
    if (_hasPendingRotation) return _pendingRotation;
    return _rbCharacter ? _rbCharacter->rotation() : transform().rotation();
}

void Character::MoveRotationPending(const Quat& rotation) {
    _pendingRotation = rotation;
    _hasPendingRotation = true;
    _rbCharacter->MoveRotation(rotation);
}

void Character::Turn(float deltaX) { MoveRotationPending(PendingRotation() * math::AngleAxis(deltaX, math::Up())); }

void Character::FixedUpdate() {
    if (!IsInterstitialOrRewardedVisible()) {
        RigidBody& rb = *_rbCharacter;
        if (_isMoving && GAME->state() == States::Playing)
            rb.MovePosition(rb.position() + PendingRotation() * math::Forward() * characterSpeed);
        // Steering comes after the move, so a rival's new heading shapes its displacement from the
        // following step on.
        if (!_isPlayer && aiCurrentTarget) SteerTowardTarget();
    }
    // This step's simulation applies whatever rotation was pending.
    _hasPendingRotation = false;
}

void Character::SteerTowardTarget() {
    Vec3 target = aiCurrentTarget->position();
    // The target is taken at the helper's own height, which keeps the heading level and the runner
    // from pitching up or down.
    aiSteer->LookAt({target.x, aiSteer->position().y, target.z});
    Quat from = PendingRotation();
    Quat to = aiSteer->rotation();
    // Nearly equal rotations count as angle 0, which also avoids dividing by zero below. Otherwise
    // the fraction caps the turn: 40 degrees off gives 10/40 = 0.25, a turn of 10 degrees, while 5
    // degrees off gives 2, cut to 1, and the target heading is reached at once.
    float angle = std::abs(glm::dot(from, to)) > 0.999999f ? 0.0f : math::Angle(from, to);
    MoveRotationPending(angle == 0.0f ? to : math::Slerp(from, to, std::min(1.0f, SPEED_ROTATION / angle)));
}

bool Character::EdgeGuardApplies() const {
    if (!_isPlayer || !hasHero || !hero) return false;
    // The hero first: the difficulty is a read of the stored preferences.
    bool heroGuarded = false;
    switch (hero->heroType) {
        case HeroType::Flash:
        case HeroType::Hulk:
        case HeroType::HarleyQueen:
            heroGuarded = true;
            break;
        case HeroType::SuperMan:
            // SuperMan is guarded only once he has landed: a flyer is raised by 0.5, beyond the
            // 0.1 the probes reach below the feet, so they would report missing ground everywhere.
            heroGuarded = !hero->fly;
            break;
        default:
            break;
    }
    return heroGuarded && StoredDifficulty() == int(Difficulty::EASY);
}

void Character::LateUpdate() {
    if (EdgeGuardApplies()) EdgeGuard();
}

// Adds up the offsets of the probes that find no ground; the sum points toward the edge. A runner
// heading toward it is turned to run along it instead.
void Character::EdgeGuard() {
    posOffGround.clear();
    const Vec3 feet = transform().position();
    const uint32_t ground = Layers::Mask({"Ground"});
    for (int i = 0; i < kProbeCount; ++i) {
        Vec3 origin = feet + raycastPos[size_t(i)] + math::Up() * kProbeLift;
        if (!Physics::Raycast(origin, -math::Up(), kProbeLift + kProbeDepth, ground)) posOffGround.push_back(i);
    }
    if (posOffGround.empty()) return;
    Vec3 sum(0);
    for (int i : posOffGround) sum += raycastPos[size_t(i)];
    Vec3 edge = math::Normalized(sum);
    // No ground under any probe (or under two opposite ones alone): there is no edge to run
    // along, so the heading stays as it is.
    if (edge == Vec3(0)) return;
    Vec3 forward = PendingRotation() * math::Forward();
    float angle = math::SignedAngle(forward, edge, math::Up());
    // A heading parallel to the edge or away from it needs no correction.
    if (std::abs(angle) >= 90.0f) return;
    // The cross product gives one of the two directions along the edge and the sign of the angle
    // picks between them. For an edge toward (0,0,1) it yields (-1,0,0), and a negative angle
    // flips that to (1,0,0). Heading straight at the edge, angle 0, takes the first.
    Vec3 along = glm::cross(edge, math::Up());
    if (angle < 0) along = -along;
    MoveRotationPending(math::LookRotation(along));
}

void Character::Game_onStateChanged(States state) {
    if (state == States::Playing) {
        animator->RunAnim();
        _isMoving = true;
    } else if (state == States::Win) {
        if (KSMANAGER && KSMANAGER->soundManager) KSMANAGER->soundManager->PlayEffect("Win", 1, "", 0.03f);
        _isMoving = false;
        Vec3 viewer = CAM->ksCamera->transform().position();
        Vec3 own = transform().position();
        Vec3 toViewer(viewer.x - own.x, 0, viewer.z - own.z);
        // With the camera directly above or below the runner there is no horizontal direction to
        // face, so the heading stays.
        if (math::Normalized(toViewer) != Vec3(0)) {
            Quat facing = math::LookRotation(toViewer);
            transform().SetRotation(facing);
            // The pending rotation is replaced as well, otherwise a turn made just before the win
            // would be applied by the next step and undo the facing.
            MoveRotationPending(facing);
        }
    }
}

void Character::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Boost")) {
        if (_isPlayer) TakeBoost();
        return;
    }
    Hulk* hulk = hero ? hero->GetComponent<Hulk>() : nullptr;
    SuperMan* superMan = hero ? hero->GetComponent<SuperMan>() : nullptr;
    if (IsHulkOnCollision(other, hulk, superMan)) return;
    if (other.CompareTag("Obstacle") && hasHero && hero) {
        // A saw's own rule goes first: one it switches off (shattered, punched) hurts nobody,
        // except that a shield which shattered it is spent on it.
        if (Saw* saw = other.GetComponent<Saw>()) {
            // Worked out before the saw's rule runs, because that rule may change the state it
            // depends on. The shield is checked again afterwards so that one already spent is not
            // lost twice.
            const bool shieldTakesHit = hasShield && Unprotected(hulk) && !DoNotDieLevel();
            saw->OnRunnerEnter(*GetComponent<Collider>());
            if (!other.enabled() && shieldTakesHit && hasShield) LoseShield();
        }
        // The hero is tested again because the saw's rule has run in between, and
        // OnObstacleCollision dereferences it.
        if (other.enabled() && hasHero && hero) OnObstacleCollision(other, hulk);
    }
    if (other.CompareTag("Portal")) OnPortalCollidion(other);
    if (other.CompareTag("Death") && !(hero && hero->kinematic)) Fall();
}

void Character::TakeBoost() {
    // Two pads within a second multiply to 2.25 times the speed, and the first callback ends both,
    // since it assigns a fixed speed instead of dividing the factor out.
    characterSpeed *= 1.5f;
    Trace::Event("boost", {{"runner", entity().name()}, {"player", _isPlayer}, {"speed", characterSpeed}});
    // A ghost has no hero speed to go back to: it returns to its own.
    InvokeCallback(1.0f, [this] {
        if (hero)
            ResetSpeed();
        else
            characterSpeed = _baseSpeed;
    });
    animator->Dash();
}

bool Character::IsHulkOnCollision(Collider& other, Hulk* hulk, SuperMan* superMan) {
    if (!other.CompareTag("BigWall") || !hasHero) return false;
    if (!hulk && !isGiant && !superMan) return false;
    if (hulk) {
        hulk->ExplodeWall();
        return true;
    }
    // Tested before the giant rule, so a giant SuperMan outside DESTROY levels gets no free
    // passage and the contact is not used up.
    if (superMan) {
        // Elsewhere the heavy wall stops SuperMan by its own rules and physics.
        if (!Wall::IsDestroyLevel()) return false;
        if (Wall* wall = other.entity().GetComponentInChildren<Wall>()) superMan->ExplodeWall(*wall);
        return true;
    }
    // A giant without Hulk or SuperMan walks through a heavy wall untouched.
    return true;
}

bool Character::Unprotected(const Hulk* hulk) const { return !hulk && !isGiant && !(hero && hero->invincible); }

bool Character::DoNotDieLevel() const {
    const Map* level = GAME->map();
    return level && level->characterDoNotDie;
}

// Expects a hero, which the caller has checked. The order decides what is lost: a level without
// deaths costs neither shield nor hero, and a shield is spent before the hero form. An upgraded
// SilverSurfer keeps its form even without a shield.
void Character::OnObstacleCollision(Collider& other, Hulk* hulk) {
    if (Unprotected(hulk)) {
        if (DoNotDieLevel()) {
            const bool saw = other.entity().GetComponentInChildren<Saw>() != nullptr;
            // A saw on a special level (id 0 or higher) slows the runner for 3 seconds; other
            // obstacles, and saws elsewhere, for 0.4.
            Tripping(saw && GAME->specialLevelId() >= 0 ? 3.0f : 0.4f);
        } else if (hasShield) {
            LoseShield();
        } else if (!(hero->heroType == HeroType::SilverSurfer && hero->isUpgrade())) {
            HeroToGhost();
        }
        return;
    }
    // Reached by protected runners. An invincible player gets 1.4 times the speed for 0.3 seconds;
    // a Hulk or giant that is not invincible runs on unchanged.
    if (_isPlayer && hero->invincible) {
        characterSpeed *= 1.4f;
        InvokeCallback(0.3f, [this] { ResetSpeed(); });
    }
}

void Character::LoseShield() {
    hasShield = false;
    // A hero model without a shield visual still loses the shield.
    if (hero && hero->shield) hero->shield->entity().SetActive(false);
    if (KSMANAGER && KSMANAGER->soundManager)
        KSMANAGER->soundManager->PlayEffect("BreakRock", 1, Random::Range(0.9f, 1.1f), &transform(), 5, false,
                                            std::to_string(GetInstanceID()), 0.03f);
    if (RESOURCESMANAGER && RESOURCESMANAGER->rockExplodeFX) {
        Vec3 at = transform().position() + math::Up() * 0.4f + transform().forward() * 0.5f;
        // The debris hangs under the trash and not under the runner, so it stays where the shield
        // broke.
        Instantiate(*RESOURCESMANAGER->rockExplodeFX, &GAME->trash->entity(), at, Quat(1, 0, 0, 0));
    }
    Trace::Event("shieldBreak", {{"runner", entity().name()}, {"player", _isPlayer}});
}

void Character::Tripping(float time) {
    // A trip inside another keeps the speed from before the first, and the later end counts.
    if (!_tripping) _tripRestore = characterSpeed;
    _tripping = true;
    // Halves the stored speed and not the current one, so trips do not compound: from 0.08 a
    // second trip still gives 0.04, not 0.02.
    characterSpeed = _tripRestore * 0.5f;
    animator->Tripping();
    Trace::Event("trip", {{"runner", entity().name()}, {"player", _isPlayer}, {"seconds", time}});
    // Each trip takes a number and its callback acts only while that is the latest. After a 3
    // second trip at time 0 and a 0.4 second one at time 1, the speed returns at 1.4 and the first
    // callback does nothing.
    const int trip = ++_trips;
    InvokeCallback(time, [this, trip] {
        if (trip != _trips) return;
        _tripping = false;
        characterSpeed = _tripRestore;
    });
}

void Character::Fall() {
    Trace::Event("fall", {{"runner", entity().name()}, {"player", _isPlayer}, {"state", StateName(GAME->state())}});
    entity().SetParent(&GAME->trash->entity());
    if (!_isPlayer) return;
    // A fall after the run was decided (a rival won, the player crossed) changes nothing.
    if (GAME->ApplyOutcome(States::Lose) && KSMANAGER && KSMANAGER->soundManager)
        KSMANAGER->soundManager->PlayEffect("Lose", 1, "", 0.03f);
}

// Remembers the form counter at the time of the call. Code that changes the form must therefore
// raise _form before scheduling its own steps, or it cancels them itself.
void Character::InvokeForThisForm(float delay, std::function<void()> action) {
    const int form = _form;
    InvokeCallback(delay, [this, form, action = std::move(action)] {
        if (_form == form) action();
    });
}

void Character::OnPortalCollidion(Collider& other) {
    if (_isPlayer && KSMANAGER) {
        if (KSMANAGER->soundManager) KSMANAGER->soundManager->PlayEffect("Possess", 1, "", 0.03f);
        if (KSMANAGER->vibrationManager) KSMANAGER->vibrationManager->LightImpact(0.03f, "");
    }
    // The lock is tested ahead of the type, so it holds back upgrades too.
    if (!_canTakePortal) return;
    Portal* portal = other.GetComponent<Portal>();
    if (!portal) return;
    // An upgrade starts no new lock. HeroToGhost clears the remembered type, so after a loss the
    // same portal possesses again instead of looking for a hero to upgrade.
    if (portal->type == _recentPortal) {
        UpgradeHero();
        return;
    }
    LockPortal(portal->type);
    SetHero(portal->type);
}

void Character::LockPortal(HeroType heroType) {
    _recentPortal = heroType;
    _canTakePortal = false;
    // Deliberately not tied to the form: the possession that follows raises the counter, which
    // would cancel this step and leave portals locked.
    InvokeCallback(2.0f, [this] { _canTakePortal = true; });
}

void Character::UpgradeHero() {
    if (hero && !hero->isUpgrade()) hero->Upgrade();
}

void Character::SetHero(HeroType heroType) {
    const int i = int(heroType);
    const std::vector<std::shared_ptr<Template>>& models = PLAYER->character->Heroes;
    // The type indexes both the model list and SIZES, so it is held to both bounds. On a missing
    // model the current hero is kept.
    if (i < 0 || i >= kHeroCount || size_t(i) >= models.size() || !models[size_t(i)]) {
        Log::Error("Character " + entity().name() + ": no hero model for " + HeroName(heroType));
        return;
    }
    if (hasHero && hero) {
        if (auto* body = hero->GetComponentInChildren<SkinnedMeshRenderer>()) body->SetEnabled(false);
        // The hidden model is left behind: its beam must not stay drawn on it.
        if (auto* laser = hero->GetComponentInChildren<LaserIce>()) laser->DesactivateLaser();
        // Only the model is detached. `hero` still points to it, because GhostToHero reads it as
        // the form being replaced.
        hero->entity().SetParent(nullptr);
    }
    InstantiateHero(*models[size_t(i)], SIZES[size_t(i)]);
    if (_isPlayer) CAM->SetCamera(heroType, false, SpecialState::None);
}

void Character::InstantiateHero(const Template& heroGM, float scale) {
    Entity* model = Instantiate(heroGM, &entity(), transform().position(), Quat(1, 0, 0, 0));
    Hero* newHero = model->GetComponent<Hero>();
    if (!newHero) {
        Log::Error("Character " + entity().name() + ": hero model " + model->name() + " has no Hero");
        Destroy(model);
        return;
    }
    // A giant's model is half as large again: a size of 3 becomes 4.5.
    model->transform().SetLocalScale(Vec3(isGiant ? scale * 1.5f : scale));
    GhostToHero(*newHero);
}

// Binds a freshly made model to the runner and stops it until the deferred step below. The speed
// and the constraints are set before the Setup calls because those adjust them: SuperMan
// multiplies the speed, IceQueen and SilverSurfer tighten the constraints.
void Character::GhostToHero(Hero& newHero) {
    // Kept separately because `hero` is overwritten below, while the deferred step still needs to
    // know whether the old form flew.
    Ref<Hero> oldHero = hero;
    if (oldHero) {
        transform().SetPosition(newHero.transform().position());
        oldHero->entity().SetParent(&GAME->trash->entity());
    }
    // Raised before anything is scheduled, so steps of the previous form lapse and those set up
    // below stay valid.
    ++_form;
    hero = &newHero;
    if (hero->shield) hero->shield->entity().SetActive(hasShield);
    animator = hero->animator;
    characterSpeed = hero->speed * (_isPlayer ? PLAYER_SPEED_MULTIPLIER : AiSpeedMultiplier(StoredDifficulty()));
    _isMoving = false;
    ghostRenderer->SetEnabled(false);
    _rbCharacter->SetConstraints(FreezeRotation);
    SetHeroLayer();
    SetupIceQueen();
    SetupSharkMan();
    SetupSuperMan();
    Vec3 at = hero->transform().position();
    transform().SetPosition({at.x, transform().position().y, at.z});
    hero->transform().SetRotation(transform().rotation());
    hero->entity().SetParent(&entity());
    hero->activated = true;
    // The model's own collider stays off while possessed; HeroToGhost switches it on for the model
    // left on the track.
    hero->heroCollider->SetEnabled(false);
    Trace::Event("possess", {{"runner", entity().name()},
                             {"player", _isPlayer},
                             {"hero", HeroName(hero->heroType)},
                             {"from", oldHero ? HeroName(oldHero->heroType) : "Ghost"},
                             {"speed", characterSpeed}});
    // Until this step runs, a former ghost has a hero but hasHero is still false, so obstacles and
    // heavy walls do not yet act on it as a hero.
    InvokeForThisForm(0, [this, oldHero] {
        hasHero = true;
        _isMoving = true;
        animator->RunAnim();
        SetupHeroPosition(oldHero.Get());
    });
}

void Character::SetupHeroPosition(Hero* oldHero) {
    RigidBody& rb = *_rbCharacter;
    if (hero->fly) {
        rb.SetUseGravity(false);
        rb.SetKinematic(true);
        if (!oldHero || !oldHero->fly) Tween::Move(transform(), {0, 0.5f, 0}, 0.5f).SetRelative();
    } else if (hero->kinematic) {
        if (oldHero && oldHero->fly) Tween::Move(transform(), {0, -0.5f, 0}, 0.5f).SetRelative();
        // Gravity is left as it was, since a kinematic body ignores it.
        rb.SetKinematic(true);
    } else {
        // A grounded hero that replaces a flyer needs no lowering tween: gravity brings it down.
        rb.SetUseGravity(true);
        rb.SetKinematic(false);
    }
}

void Character::SetHeroLayer() {
    bool heavy = hero->heroType == HeroType::Hulk || hero->heroType == HeroType::Thanos;
    // Assigned on every possession, so changing from Hulk or Thanos to another hero restores the
    // default layer.
    entity().SetLayer(heavy ? Layers::NameToLayer("Hulk") : Layers::kDefault);
}

void Character::SetupIceQueen() {
    if (hero->heroType != HeroType::IceQueen && hero->heroType != HeroType::SilverSurfer) return;
    // The call replaces the whole set of constraints, so the rotation freeze has to be repeated
    // next to the height freeze.
    _rbCharacter->SetConstraints(FreezeRotation | FreezePositionY);
    if (auto* laser = hero->GetComponentInChildren<LaserIce>()) laser->ActivateSnow();
}

void Character::SetupSharkMan() {
    if (SharkMan* shark = hero->GetComponent<SharkMan>()) SetupShark(*shark);
}

void Character::SetupShark(SharkMan& shark) {
    // A model this runner has left behind (swapped out, lost) no longer drives it.
    shark.waterEvent.Add(this, [this, from = Ref<Hero>(shark.GetComponent<Hero>())](SpecialState state) {
        if (from && hero == from) WaterEvent(state);
    });
}

void Character::WaterEvent(SpecialState waterState) {
    (void)waterState;
    if (hero) characterSpeed = hero->speed;
}

void Character::SetupSuperMan() {
    if (hero->heroType != HeroType::SuperMan) return;
    // Builds on the speed GhostToHero has just assigned, giving a 2 second burst. The reset is
    // tied to this form and does not touch the speed of a hero taken meanwhile.
    characterSpeed *= 1.5f;
    InvokeForThisForm(2.0f, [this] { ResetSpeed(); });
}

void Character::Land() {
    if (!hero) return;
    // Clearing these flags changes other rules too: SuperMan comes under the edge guard, and a
    // hero that was kinematic can now fall in a "Death" zone.
    hero->fly = false;
    hero->kinematic = false;
    if (animator && animator->characterAnimator) animator->characterAnimator->SetBool("Flying", false);
    _rbCharacter->SetUseGravity(true);
    _rbCharacter->SetKinematic(false);
    characterSpeed = hero->specialSpeed;
    Trace::Event("land", {{"runner", entity().name()}, {"player", _isPlayer}, {"hero", HeroName(hero->heroType)}});
}

void Character::ResetSpeed() {
    if (hero) characterSpeed = hero->speed * PLAYER_SPEED_MULTIPLIER;
}

void Character::HeroToGhost() {
    if (_isPlayer && KSMANAGER) {
        if (KSMANAGER->soundManager) KSMANAGER->soundManager->PlayEffect("Dispossess", 1, "", 0.03f);
        if (KSMANAGER->vibrationManager) KSMANAGER->vibrationManager->MediumImpact(0.03f, "");
    }
    // Without a hero there is no form change, so the counter stays and steps already scheduled for
    // the ghost still run.
    if (hero) ++_form;
    // The body turns kinematic only after 0.2 seconds; until then a runner that lost a flying hero
    // drops under gravity. A new possession within that time cancels the step, so it cannot
    // override the new hero's physics.
    InvokeForThisForm(0.2f, [this] {
        _rbCharacter->SetUseGravity(true);
        _rbCharacter->SetKinematic(true);
    });
    _recentPortal = HeroType::Ghost;
    if (hero) {
        Trace::Event("heroLost", {{"runner", entity().name()},
                                  {"player", _isPlayer},
                                  {"hero", HeroName(hero->heroType)},
                                  {"state", StateName(GAME->state())}});
        entity().SetLayer(Layers::NameToLayer("Ghost"));
        if (hero->fly) {
            _rbCharacter->SetUseGravity(true);
            _rbCharacter->SetKinematic(false);
            if (RigidBody* model = hero->GetComponent<RigidBody>()) model->SetKinematic(false);
            // A solid collider lets the falling model of a flyer come to rest on the ground
            // instead of passing through it.
            hero->heroCollider->SetTrigger(false);
        } else if (hero->kinematic) {
            _rbCharacter->SetConstraints(FreezeRotation);
            if (auto* laser = hero->GetComponentInChildren<LaserIce>()) laser->DesactivateLaser();
        }
        _isMoving = false;
        hero->animator->DieAnim();
        hero->heroCollider->SetEnabled(true);
        hero->entity().SetParent(&GAME->trash->entity());
        // The ghost stands still and unseen for a second. By the time this runs, `animator` is the
        // ghost's own again, assigned a few lines below, so the run animation does not go to the
        // dying model.
        InvokeForThisForm(1.0f, [this] {
            _isMoving = true;
            animator->RunAnim();
            ghostRenderer->SetEnabled(true);
        });
        hasHero = false;
        // Cleared only after the model has been animated, made collidable and moved to the trash,
        // since those steps go through this reference.
        hero = nullptr;
        characterSpeed = _baseSpeed;
        animator = _baseAnimator;
    }
    Vec3 local = transform().localPosition();
    transform().SetLocalPosition({local.x, 0, local.z});
}

void Character::OnTeardownNotQuitting() {
    KSBehaviour::OnTeardownNotQuitting();
    // Unsubscribes so that a later state change does not call a destroyed runner; GAME is checked
    // because it may be gone first.
    if (_listening && GAME) GAME->onStateChanged.Remove(this, &Character::Game_onStateChanged);
    _listening = false;
}

WISP_FIELDS(Character, Heroes, hasShield, isGiant, characterSpeed, animator, ghostRenderer, pocessingFx, spawnFX,
            aiSteer)
