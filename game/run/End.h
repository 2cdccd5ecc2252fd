#pragma once
// The finish line: the first runner to reach its trigger decides the run.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <vector>

namespace wisp {
class ParticleEffect;
class RigidBody;
}  // namespace wisp

class End : public KSBehaviour {
public:
    WISP_TYPE(End, KSBehaviour)

    std::vector<wisp::Ref<wisp::ParticleEffect>> confetti;
    // An optional prop at the line, thrown over when the player crosses.
    wisp::Ref<wisp::RigidBody> rbAnimEnd;

    // The player's runner has crossed: rivals arriving later change nothing.
    bool playerCrossed() const { return _playerCrossed; }

    void OnTriggerEnter(wisp::Collider& other) override;

private:
    void PlayerCrossed(wisp::Collider& other);
    void RivalCrossed();

    bool _playerCrossed = false;
};
