/*
 * Splits camera work in two. SetCamera picks an offset and field of view for a hero form and eases
 * the camera towards them, while LateUpdate moves and turns the rig after the runner. They share
 * `_offSet`, which the plain follow mode adds to the runner's position. Reset hands over a new
 * runner, speeds up the turn for a moment and returns to the Ghost framing.
 */
#include "game/run/Cam.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/bonuses/BonusManager.h"
#include "game/characters/Character.h"
#include "game/run/Game.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace wisp;

namespace {
struct Framing {
    float y, z, fieldOfView;
};
// By hero type 0..10; the ghost and every other value take the last entry.
constexpr std::array<Framing, 11> kFramings = {{
    {1.0f, -1.25f, 110},  // Flash
    {1.25f, -2.0f, 90},   // IronMan
    {1.35f, -1.8f, 90},   // Hulk
    {1.0f, -1.28f, 90},   // IceQueen
    {1.1f, -1.55f, 90},   // HarleyQueen
    {1.35f, -1.8f, 90},   // Thanos
    {1.25f, -2.0f, 90},   // FireMan
    {1.0f, -1.28f, 90},   // SilverSurfer
    {1.25f, -2.0f, 90},   // SuperMan
    {1.1f, -1.7f, 90},    // SharkMan
    {1.0f, -1.28f, 90},   // Ghost, Electro and anything else
}};
constexpr Vec3 kDiveOffset{0, 0.8f, -1.7f};
constexpr float kGiantFactor = 1.5f;

Framing FramingOf(HeroType hero) {
    // Values below Electro index the table directly, so its rows must keep the order of the enum.
    int i = int(hero);
    return i >= 0 && i < int(HeroType::Electro) ? kFramings[size_t(i)] : kFramings.back();
}

// Rotation about the vertical axis in degrees, from where the rotation points on the ground.
float Heading(const Quat& rotation) {
    // A rotated forward of (0, 0, 1) gives 0 degrees and (1, 0, 0) gives atan2(1, 0) = 90.
    Vec3 f = rotation * math::Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

void Cam::Awake() {
    KSBehaviour::Awake();
    if (ksCamera) _offSet = ksCamera->transform().position();
    rotationSpeed = 50;
}

void Cam::SetCamera(HeroType hero, bool forced, SpecialState special) {
    (void)forced;
    Transform& camera = ksCamera->transform();
    // Drops a move still running on the camera, which would otherwise pull against the new one.
    Tween::Kill(&camera);
    Framing framing = FramingOf(hero);
    _offSet = special == SpecialState::Dive ? kDiveOffset : Vec3(0, framing.y, framing.z);
    // Applies to the dive offset too. Flash's (0, 1, -1.25) becomes (0, 1.5, -1.875).
    if (GAME && GAME->bonusManager && GAME->bonusManager->GetBonus(Bonus::Giant)) _offSet *= kGiantFactor;
    Tween::LocalMove(camera, _offSet, 0.5f);
    Camera* lens = ksCamera.Get();
    Tween::To([lens] { return lens->fieldOfView; }, [lens](float v) { lens->fieldOfView = v; }, framing.fieldOfView, 2)
        .SetTarget(lens);
}

void Cam::Reset(Character* runner) {
    character = runner;
    _followPlayer = true;
    // Lets the rig swing behind the new runner almost at once: at 60 frames per second a frame
    // closes 50/60, about 83%, of the gap, against 3% after the speed drops to 2.
    rotationSpeed = 50;
    InvokeCallback(0.25f, [this] { rotationSpeed = 2; });
    SetCamera(HeroType::Ghost, false, SpecialState::None);
}

void Cam::ShakeCam() {
    Tween::Kill(ksCamera.Get(), true);
    Tween::ShakePosition(ksCamera->transform(), 0.25f, 0.5f, 50, 90, true);
}

void Cam::LateUpdate() {
    if (IsInterstitialOrRewardedVisible() || !character) return;
    Vec3 runner = character->transform().position();
    if (!FollowCharacterRotation) {
        Transform& camera = ksCamera->transform();
        camera.SetPosition({runner.x + _offSet.x, camera.position().y, runner.z + _offSet.z});
        return;
    }
    if (!_followPlayer) return;
    Transform& rig = *lookAtPlayer;
    rig.SetPosition({runner.x, 0, runner.z});
    float current = Heading(rig.rotation());
    float wanted = Heading(character->transform().rotation());
    // The cap at 1 keeps a long frame from turning past the wanted heading.
    float t = std::clamp(Time::deltaTime() * rotationSpeed, 0.0f, 1.0f);
    // Picks the shorter way round: from 170 to -170 the difference of -340 wraps to 20; from -170
    // to 170 it stays 340 and then becomes -20.
    float gap = math::Repeat(wanted - current, 360.0f);
    if (gap > 180.0f) gap -= 360.0f;
    rig.SetRotation(math::Euler(0, current + t * gap, 0));
    ksCamera->transform().SetLocalRotation(math::Euler(X_ANGLE, 0, 0));
}

WISP_REGISTER(
    Cam, [](auto& t) { t.Property("followPlayer", &Cam::followPlayer, &Cam::SetFollowPlayer); }, X_ANGLE,
    FollowCharacterRotation, rotationSpeed, lookAtPlayer, character, ksCamera)
