/*
 * Turns a wall of resting pieces into flying ones in a single pass, guarded by a flag that is set
 * once and not cleared. The trigger, the effect and the individual pieces are optional, and empty
 * references are skipped.
 */
#include "game/props/DestructableWall.h"

#include "engine/content/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/run/Trace.h"

using namespace wisp;

namespace {
constexpr float kPieceLifetime = 5;
}

void DestructableWall::Update() {
    if (!IsInterstitialOrRewardedVisible() && Input::GetKeyDown(Key::Space)) ExplodeWall();
}

void DestructableWall::ExplodeWall() {
    // Pieces already flying, or removed since, are not blown again.
    if (_exploded) return;
    _exploded = true;
    if (wallTrigger) wallTrigger->SetEnabled(false);
    if (explosionFX) explosionFX->SetActive(true);
    // Frees the whole wall before the first push, because a kinematic body ignores forces.
    for (const Ref<RigidBody>& piece : pieces)
        if (piece) piece->SetKinematic(false);
    // Without an explosionPoint the blast starts at the wall's own position.
    const Vec3 centre = explosionPoint ? explosionPoint->position() : transform().position();
    for (const Ref<RigidBody>& piece : pieces) {
        if (!piece) continue;
        piece->AddExplosionForce(power, centre, radius, upforce, ForceMode::Impulse);
        Destroy(&piece->entity(), kPieceLifetime);
    }
    Trace::Event("propTrigger", {{"prop", "DestructableWall"}, {"name", entity().name()}});
}

WISP_FIELDS(DestructableWall, explosionPoint, power, radius, upforce, pieces, wallTrigger, explosionFX)
