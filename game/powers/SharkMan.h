#pragma once
// SharkMan's water moves: a ground probe under the model; where the ground ends it dives (the
// body sinks, and half a second later it splashes in and swims fast), where ground comes back
// it jumps out and runs slower. Once upgraded it swims through the ground as well.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/characters/SpecialState.h"
#include "game/run/KSBehaviour.h"

#include <cstdint>
#include <string>

namespace wisp {
class Transform;
class Tween;
}  // namespace wisp
class Character;
class Hero;

class SharkMan : public KSBehaviour {
public:
    WISP_TYPE(SharkMan, KSBehaviour)

    // Length of the ground probe.
    static constexpr float CHECK_FLOOR_DISTANCE = 0.8f;
    // Hero speeds, world units per physics step.
    static constexpr float SWIM_SPEED = 0.16f;
    static constexpr float LAND_SPEED = 0.07f;

    // Layers that count as ground (bits by layer number).
    uint32_t whatIsGround = 0;
    wisp::Ref<wisp::Transform> checkFall;
    wisp::Ref<wisp::Transform> hips;
    // On while swimming.
    wisp::Ref<wisp::Entity> trail;
    // On while swimming in water.
    wisp::Ref<wisp::Entity> waterEffect;
    // On while swimming through ground.
    wisp::Ref<wisp::Entity> waterEffectGround;
    // Raised with Dive, Out or DiveGround, after the hero's speed changed.
    wisp::Event<SpecialState> waterEvent;

    void CheckGround();
    void Dive();
    void Jump();
    void DiveOnGround();
    void Upgrade();

    // A dive whose splash is still to come.
    bool divePending() const { return bool(_diveCoroutine); }

    void Awake() override;
    void Update() override;

private:
    // The runner carrying this model (the nearest one above it), or none once it is left behind.
    Character* Owner() const;
    bool IsPlayer() const;
    // The owner's current hero is this model.
    bool DrivesOwner() const;
    void Splash();
    // Ground under the model again: out of the water, or swimming on through the ground.
    void ReachGround(bool underground);
    // Cancels the hips' movement and moves them to world height `to`, then to `then`.
    wisp::Tween MoveHips(float to, float time, float then, float thenTime);
    void SetSpeed(float speed, SpecialState state);
    std::string RunnerName() const;

    wisp::Ref<Hero> _hero;
    wisp::RoutineHandle _diveCoroutine;
    bool _isFalling = false;
};
