#pragma once
// A homing missile under a holder entity of its own (on the IronMan model, or an upgrade
// projectile). Once launched it flies ahead at a fixed speed, turning a fixed angle per physics
// step toward its target; entering a wall's trigger it opens every wall around and blows loose
// wall bodies away. It destroys itself 5 s after launch.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <memory>

namespace wisp {
class Collider;
class Template;
class RigidBody;
class Transform;
}  // namespace wisp
class Character;

class Missile : public KSBehaviour {
public:
    WISP_TYPE(Missile, KSBehaviour)

    static constexpr float LAUNCH_SPEED = 5;
    static constexpr float ARMING_DELAY = 0.01f;
    static constexpr float LIFETIME = 5;

    wisp::Ref<wisp::Transform> rocketTarget;
    // Kinematic until launch.
    wisp::Ref<wisp::RigidBody> rocketRgb;
    // Largest turn per physics step, degrees.
    float turnSpeed = 10;
    // Units per second.
    float rocketFlySpeed = 5;
    // Homing and wall hits are live, from a moment after launch.
    bool activated = false;
    float power = 10;
    float radius = 5;
    float upforce = 1;
    std::shared_ptr<wisp::Template> explosionFX;
    // The runner that fired it: a docked missile's carrier, found at launch when not set.
    wisp::Ref<Character> shooter;

    // Launches once: the holder leaves the runner for the level's trash (so the level's
    // rebuild clears it), the body is freed and the trail starts.
    void Activate();
    bool launched() const { return _launched; }
    // Opens the walls within `radius`, pushes loose wall bodies away and shows the effect.
    void Explode();

    void OnTriggerEnter(wisp::Collider& other) override;
    void Start() override;
    // F launches every docked missile.
    void Update() override;
    void FixedUpdate() override;

private:
    bool _launched = false;
};
