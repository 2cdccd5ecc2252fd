#pragma once
// The follow camera rig: follows the player's runner on the ground plane, turns smoothly with
// its heading, frames each hero form, and shakes on hits.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/characters/HeroType.h"
#include "game/characters/SpecialState.h"
#include "game/run/KSBehaviour.h"

namespace wisp {
class Camera;
class Transform;
}  // namespace wisp
class Character;

class Cam : public KSBehaviour {
public:
    WISP_TYPE(Cam, KSBehaviour)

    // Downward pitch of the camera in its rig, degrees.
    float X_ANGLE = 25;
    // True: follow and turn with the runner; false: plain position follow.
    bool FollowCharacterRotation = true;
    bool followPlayer() const { return _followPlayer; }
    void SetFollowPlayer(bool follow) { _followPlayer = follow; }
    // How fast the rig's heading catches up with the runner's (per second factor).
    float rotationSpeed = 50;
    wisp::Ref<wisp::Transform> lookAtPlayer;
    wisp::Ref<Character> character;
    wisp::Ref<wisp::Camera> ksCamera;

    // Moves the camera to the framing of `hero` (`forced` has no effect).
    void SetCamera(HeroType hero, bool forced, SpecialState special);
    // Starts following a new runner.
    void Reset(Character* character);
    void ShakeCam();

    // The camera's target position in its rig.
    wisp::Vec3 offSet() const { return _offSet; }

    void Awake() override;
    void LateUpdate() override;

private:
    bool _followPlayer = true;
    wisp::Vec3 _offSet{0};
};
