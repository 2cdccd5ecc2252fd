/*
 * Picks a portal's hero and paints the portal to match. Awake settles the type, possibly at
 * random, and passes it to Show, which sets the sprite and colour and calls ApplyColors. The bonus
 * setters reach Show through Convert, so they need Awake to have found the sprite renderer first.
 */
#include "game/characters/Portal.h"

#include "engine/content/Reflection.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/progression/CharacterHero.h"
#include "game/progression/ResourcesManager.h"
#include "kit/core/KsRendererExtensions.h"

#include <algorithm>

using namespace wisp;

void Portal::Awake() {
    _rend = GetComponentInChildren<SpriteRenderer>();
    const ResourcesManager& catalogue = *RESOURCESMANAGER;
    const auto& unlockable = catalogue.unlockableHeros;
    // The index comes from the player's store: never past the catalogue's list.
    const int k = std::clamp(catalogue.currentUnlockingIndex, 0, int(unlockable.size()));
    if (fullRandomHero) {
        // With k = 3 the draw is 0 to 4: 0 to 2 pick an unlocked hero, 3 Flash and 4 Hulk. With k
        // = 0 only Flash and Hulk remain.
        int r = Random::Range(0, k + 2);
        type = r < k ? unlockable[size_t(r)]->hero : r == k ? HeroType::Flash : HeroType::Hulk;
    }
    // Runs second, so it overrides the draw above when both flags are set. With nothing unlocked
    // the type stays as it was.
    if (k != 0 && herosUnlockablePortal) type = unlockable[size_t(Random::Range(0, k))]->hero;
    Show(type);
}

void Portal::Show(HeroType hero) {
    type = hero;
    _rend->sprite = RESOURCESMANAGER->GetHeroSprite(hero);
    _color = RESOURCESMANAGER->GetHeroColor(hero);
    ApplyColors();
}

void Portal::ApplyColors() {
    Color gate = _color;
    gate.a -= 0.2f;
    ks::KsRendererExtensions::SetColor(*portal, gate);
    ks::KsRendererExtensions::SetColor(*floor, _color);
    if (ParticleEffect* effect = GetComponentInChildren<ParticleEffect>()) effect->startColor = _color;
}

void Portal::Convert(HeroType from, HeroType to) {
    if (type == from) Show(to);
}

void Portal::SetThanos() { Convert(HeroType::Hulk, HeroType::Thanos); }

void Portal::SetFireMan() { Convert(HeroType::IronMan, HeroType::FireMan); }

void Portal::SetSurfer() { Convert(HeroType::IceQueen, HeroType::SilverSurfer); }

WISP_FIELDS(Portal, portal, floor, type, herosUnlockablePortal, fullRandomHero)
