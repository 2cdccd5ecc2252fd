/*
 * Switches a whole ragdoll between held and loose with one flag: gravity and colliders follow it,
 * and the kinematic state is its opposite.
 */
#include "game/props/RagdollActivation.h"

#include "engine/content/Reflection.h"
#include "engine/core/Entity.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

using namespace wisp;

void RagdollActivation::EnableRagdoll(bool enable) {
    if (!ragdoll) {
        Log::Error("RagdollActivation " + entity().name() + ": no ragdoll");
        return;
    }
    ragdoll->SetActive(true);
    for (RigidBody* body : ragdoll->GetComponentsInChildren<RigidBody>(true)) {
        // Clears leftover motion, so the bodies start from rest when let loose.
        body->SetVelocity(Vec3(0));
        body->SetKinematic(!enable);
        body->SetUseGravity(enable);
    }
    for (Collider* collider : ragdoll->GetComponentsInChildren<Collider>(true)) collider->SetEnabled(enable);
}

WISP_FIELDS(RagdollActivation, ragdoll)
