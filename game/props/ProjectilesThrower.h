#pragma once
// Holds one projectile at `projectileSpawnParent` and launches it along its own forward
// direction. Animation events of the thrower call ThrowProjectile, then SpawnProjectile for
// the next one; the first is spawned on the first frame.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <memory>

namespace wisp {
class Template;
class Transform;
}  // namespace wisp

class ProjectilesThrower : public KSBehaviour {
public:
    WISP_TYPE(ProjectilesThrower, KSBehaviour)

    wisp::Ref<wisp::Transform> projectileSpawnParent;
    std::shared_ptr<wisp::Template> projectile;
    // Force of the throw, applied over one physics step.
    float impulsePower = 100;

    void SpawnProjectile();
    // Throws the first projectile held; does nothing when none is held.
    void ThrowProjectile();

    void Start() override;
};
