#include "game/characters/Character.h"

#include "engine/content/Reflection.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/animation/CharacterAnimator.h"
#include "game/characters/Hero.h"
#include "game/characters/Player.h"
#include "game/progression/DataManager.h"
#include "game/progression/DifficultyManager.h"
#include "game/run/Cam.h"
#include "game/run/Game.h"
#include "game/run/Trace.h"
#include "kit/audio/SoundManager.h"
#include "kit/audio/VibrationManager.h"
#include "kit/core/KSManager.h"

#include <cmath>

using namespace wisp;

namespace {
// The probes start a little above the runner's feet so a runner standing exactly on the
// surface still finds it; they reach as deep as a 0.1 ray from the feet would.
constexpr float kProbeLift = 0.05f;
constexpr float kProbeDepth = 0.1f;

int StoredDifficulty() { return KSBehaviour::DATAMANAGER ? KSBehaviour::DATAMANAGER->GetDifficulty() : 1; }
}  // namespace

float Character::AiSpeedMultiplier(int difficulty) {
    if (difficulty < 0 || difficulty >= int(AI_SPEED_MULTIPLIER_DIFFICULTY.size()))
        difficulty = int(Difficulty::MEDIUM);
    return AI_SPEED_MULTIPLIER_DIFFICULTY[size_t(difficulty)];
}

RigidBody* Character::rigidBody() const { return _rbCharacter.Get(); }

void Character::Init() {
    KSBehaviour::Awake();
    _canTakePortal = true;
    if (!_listening) {
        GAME->onStateChanged.Add(this, &Character::Game_onStateChanged);
        _listening = true;
    }
    _rbCharacter = GetComponent<RigidBody>();
    if (PLAYER && PLAYER->character == this) {
        _isPlayer = true;
        characterSpeed *= PLAYER_SPEED_MULTIPLIER;
    } else {
        characterSpeed *= AiSpeedMultiplier(StoredDifficulty());
    }
    CAM->SetCamera(HeroType::Ghost, false, SpecialState::None);
}

void Character::Start() {
    _baseSpeed = characterSpeed;
    _baseAnimator = animator;
    if (!_isPlayer) return;
    for (int i = 0; i < kProbeCount; ++i) {
        float degrees = 360.0f - float(i) / float(kProbeCount) * 360.0f;
        raycastPos[size_t(i)] = math::AngleAxis(degrees, math::Up()) * math::Forward() * 0.2f;
    }
    posOffGround.reserve(kProbeCount);
}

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
        if (!_isPlayer && aiCurrentTarget) SteerTowardTarget();
    }
    // This step's simulation applies whatever rotation was pending.
    _hasPendingRotation = false;
}

void Character::SteerTowardTarget() {
    Vec3 target = aiCurrentTarget->position();
    aiSteer->LookAt({target.x, aiSteer->position().y, target.z});
    Quat from = PendingRotation();
    Quat to = aiSteer->rotation();
    float angle = std::abs(glm::dot(from, to)) > 0.999999f ? 0.0f : math::Angle(from, to);
    MoveRotationPending(angle == 0.0f ? to : math::Slerp(from, to, std::min(1.0f, SPEED_ROTATION / angle)));
}

bool Character::EdgeGuardApplies() const {
    if (!_isPlayer || !hasHero || !hero || StoredDifficulty() != int(Difficulty::EASY)) return false;
    switch (hero->heroType) {
        case HeroType::Flash:
        case HeroType::Hulk:
        case HeroType::HarleyQueen:
            return true;
        case HeroType::SuperMan:
            return !hero->fly;
        default:
            return false;
    }
}

void Character::LateUpdate() {
    if (EdgeGuardApplies()) EdgeGuard();
}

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
    if (std::abs(angle) >= 90.0f) return;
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
        if (math::Normalized(toViewer) != Vec3(0)) {
            Quat facing = math::LookRotation(toViewer);
            transform().SetRotation(facing);
            MoveRotationPending(facing);
        }
    }
}

void Character::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Death") || (hero && hero->kinematic)) return;
    Trace::Event("fall", {{"runner", entity().name()}, {"player", _isPlayer}, {"state", StateName(GAME->state())}});
    entity().SetParent(&GAME->trash->entity());
    if (!_isPlayer) return;
    // A fall after the run was decided (a rival won, the player crossed) changes nothing.
    if (GAME->ApplyOutcome(States::Lose) && KSMANAGER && KSMANAGER->soundManager)
        KSMANAGER->soundManager->PlayEffect("Lose", 1, "", 0.03f);
}

void Character::HeroToGhost() {
    if (_isPlayer && KSMANAGER) {
        if (KSMANAGER->soundManager) KSMANAGER->soundManager->PlayEffect("Dispossess", 1, "", 0.03f);
        if (KSMANAGER->vibrationManager) KSMANAGER->vibrationManager->MediumImpact(0.03f, "");
    }
    InvokeCallback(0.2f, [this] {
        _rbCharacter->SetUseGravity(true);
        _rbCharacter->SetKinematic(true);
    });
    _recentPortal = HeroType::Ghost;
    if (hero) {
        entity().SetLayer(Layers::NameToLayer("Ghost"));
        if (hero->fly) {
            _rbCharacter->SetUseGravity(true);
            _rbCharacter->SetKinematic(false);
            if (RigidBody* model = hero->GetComponent<RigidBody>()) model->SetKinematic(false);
            hero->heroCollider->SetTrigger(false);
        } else if (hero->kinematic) {
            _rbCharacter->SetConstraints(FreezeRotation);
        }
        _isMoving = false;
        hero->animator->DieAnim();
        hero->heroCollider->SetEnabled(true);
        hero->entity().SetParent(&GAME->trash->entity());
        InvokeCallback(1.0f, [this] {
            _isMoving = true;
            animator->RunAnim();
            ghostRenderer->SetEnabled(true);
        });
        hasHero = false;
        hero = nullptr;
        characterSpeed = _baseSpeed;
        animator = _baseAnimator;
    }
    Vec3 local = transform().localPosition();
    transform().SetLocalPosition({local.x, 0, local.z});
}

void Character::OnTeardownNotQuitting() {
    KSBehaviour::OnTeardownNotQuitting();
    if (_listening && GAME) GAME->onStateChanged.Remove(this, &Character::Game_onStateChanged);
    _listening = false;
}

WISP_FIELDS(Character, Heroes, hasShield, isGiant, characterSpeed, animator, ghostRenderer, pocessingFx, spawnFX,
            aiSteer)
