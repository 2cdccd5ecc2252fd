#include "game/powers/Electro.h"

#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/animation/CharacterAnimator.h"
#include "game/characters/Character.h"
#include "game/hazards/Saw.h"
#include "game/hazards/Wall.h"
#include "game/run/Game.h"
#include "game/run/Trace.h"

#include <algorithm>
#include <string>

using namespace wisp;

namespace {
// Every collider in reach, triggers and the ones the hero stands inside included.
constexpr QueryOptions kEverything{true, true};

void Burst(Saw& saw, Electro& electro) { saw.Explode(*electro.objcollider); }
void Burst(Wall& wall, Electro& electro) { wall.Explode(electro.GetComponentInParent<Character>()); }
}  // namespace

// Runs in every state and also under an ad: the strikes are part of what the hero did.
void Electro::Update() {
    Physics::OverlapSphere(transform().position(), range, _inRange, Layers::kAll, kEverything);
    _struck.clear();
    for (const Ref<Collider>& found : _inRange) {
        Collider* c = found.Get();
        if (!c) continue;
        if (c->CompareTag("Obstacle"))
            if (Saw* saw = c->GetComponent<Saw>()) Disarm(*c, *saw);
        if (c->CompareTag("Wall"))
            if (Wall* wall = c->GetComponent<Wall>()) Disarm(*c, *wall);
    }
}

template <class Target>
void Electro::Disarm(Collider& collider, Target& target) {
    collider.SetEnabled(false);
    // A wall's trigger and its block sit on one entity: both go off, the wall is struck once.
    if (std::find(_struck.begin(), _struck.end(), &target) != _struck.end()) return;
    _struck.push_back(&target);
    characterAnimator->PunchAnim();
    InvokeCallback(delay, [this, hit = Ref<Target>(&target)] {
        if (!hit) return;
        Burst(*hit, *this);
        ThunderAttack(hit->transform());
        TraceStrike(hit->entity());
    });
}

void Electro::ThunderAttack(Transform& obj) {
    Instantiate(*thunder, &GAME->trash->entity(), obj.position(), math::Euler(-90, 0, 0));
}

void Electro::TraceStrike(const Entity& target) const {
    const Character* runner = GetComponentInParent<Character>();
    Trace::Event("strike", {{"runner", runner ? runner->entity().name() : std::string()},
                            {"player", runner && runner->isPlayer()},
                            {"target", target.name()}});
}

WISP_FIELDS(Electro, thunder, range, characterAnimator, objcollider, delay)
