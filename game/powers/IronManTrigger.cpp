/*
 * Reacts only to a character whose current hero is IronMan: it opens the wall first, then gives
 * each missile on that runner its own random aiming point and launches it.
 */
#include "game/powers/IronManTrigger.h"

#include "engine/content/Reflection.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/characters/Character.h"
#include "game/characters/Hero.h"
#include "game/hazards/Wall.h"
#include "game/powers/Missile.h"

using namespace wisp;

void IronManTrigger::OnTriggerEnter(Collider& other) {
    Character* character = other.GetComponent<Character>();
    if (!character || !character->hasHero || !character->hero || character->hero->heroType != HeroType::IronMan) return;
    if (Wall* target = GetComponentInParent<Wall>()) target->DisactivateWallColliders();
    if (wallCollider) wallCollider->entity().SetActive(false);
    // With no `wall`, or one without children, this is 0 and the missiles still launch, keeping
    // the target they already had.
    const int points = wall ? wall->childCount() : 0;
    for (Missile* missile : character->GetComponentsInChildren<Missile>()) {
        if (points > 0) missile->rocketTarget = wall->GetChild(Random::Range(0, points));
        missile->Activate();
    }
}

WISP_FIELDS(IronManTrigger, wall, wallCollider)
