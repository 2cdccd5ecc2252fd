/*
 * Swaps a seated passenger for a physics copy and flings that copy sideways. Order matters: the
 * copy is made in the seat's place, let loose, and then moved under the map so that it no longer
 * hangs from the carrier. The original is destroyed, so the seat is left without it.
 */
#include "game/props/AnimatorManager.h"

#include "engine/animation/Animator.h"
#include "engine/content/Reflection.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/props/RagdollActivation.h"
#include "game/run/Game.h"
#include "game/run/Map.h"
#include "game/run/Trace.h"

using namespace wisp;

namespace {
constexpr float kSideMin = 5, kSideMax = 9;
constexpr float kSpread = 15;
}  // namespace

void AnimatorManager::ActivatePassengerRagdoll(RagdollActivation* rag) {
    if (!rag) rag = GetComponentInChildren<RagdollActivation>();
    if (!rag) return;
    const Animator* carrier = GetComponentInParent<Animator>();
    Entity& passenger = rag->entity();
    const Transform& at = passenger.transform();
    Entity* copy = Instantiate(passenger, passenger.parent(), at.position(), at.rotation());
    // The passenger was found through its RagdollActivation, so the copy has one too.
    copy->GetComponent<RagdollActivation>()->EnableRagdoll(true);
    Destroy(&passenger);
    if (Map* map = GAME->map()) copy->SetParent(&map->entity());

    const bool carrierLeft = carrier && carrier->transform().position().x < copy->transform().position().x;
    for (RigidBody* body : copy->GetComponentsInChildren<RigidBody>(true)) {
        // Drawn anew for each body, so the limbs scatter instead of moving as one: 5 to 9
        // sideways, -15 to 15 on the other two axes.
        const float side = Random::Range(kSideMin, kSideMax);
        const float up = Random::Range(-kSpread, kSpread);
        const float along = Random::Range(-kSpread, kSpread);
        body->AddForce(Vec3(carrierLeft ? -side : side, up, along), ForceMode::VelocityChange);
    }
    Trace::Event("propTrigger", {{"prop", "AnimatorManager"}, {"name", copy->name()}});
}

WISP_REGISTER(AnimatorManager, [](auto& t) {
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    t.Method("ActivatePassengerRagdoll",
             static_cast<void (AnimatorManager::*)()>(&AnimatorManager::ActivatePassengerRagdoll));
})
