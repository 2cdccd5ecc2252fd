/*
 * Puts the runners on a level and steers the rivals along their waypoints. Game::Reset calls Init
 * straight after building the map, which replaces the player's runner and initialises the rivals.
 * Start then turns each waypoint parent into a list and gives each rival its first target, and
 * Update moves a rival on to the next waypoint whenever it comes close enough. The hero mode
 * setters stand apart: they record a flag and convert the portals.
 */
#include "game/run/Map.h"

#include "engine/content/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/animation/CharacterAnimator.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/characters/Portal.h"
#include "game/run/End.h"

using namespace wisp;

namespace {
// The order in which the transforms are found is the order in which the rival visits them.
std::vector<Ref<Transform>> Chain(Transform& root) {
    std::vector<Ref<Transform>> chain;
    for (Transform* t : root.GetComponentsInChildren<Transform>()) chain.emplace_back(t);
    return chain;
}
}  // namespace

End* Map::end() const { return _end.Get(); }

void Map::Init() { GenerateCharacter(); }

void Map::GenerateCharacter() {
    // Exactly one player runner from here on.
    if (PLAYER->character) DestroyImmediate(&PLAYER->character->entity());
    Transform& spawn = *playerSpawn;
    Entity* runner = Instantiate(*playerCharacter, &PLAYER->entity(), spawn.position(), spawn.rotation());
    // Assigned before Init, so code running inside it can already reach the new runner through
    // PLAYER.
    PLAYER->character = runner->GetComponent<Character>();
    runner->transform().SetPosition(spawn.position());
    PLAYER->character->Init();
    // A map with `hasIA` set must have both rivals assigned, since neither is tested here or in
    // Start.
    if (hasIA) {
        AI1->Init();
        AI2->Init();
    }
}

void Map::Start() {
    _end = GetComponentInChildren<End>();
    if (hasIA) {
        targetsAI1 = Chain(*targetA1Parent);
        targetsAI2 = Chain(*targetA2Parent);
        StartWalk(*AI1, targetsAI1, AI1TargetIndex);
        StartWalk(*AI2, targetsAI2, AI2TargetIndex);
        return;
    }
    // Rivals present in a map without `hasIA` are hidden rather than left standing on the track.
    if (AI1) AI1->entity().SetActive(false);
    if (AI2) AI2->entity().SetActive(false);
}

void Map::Update() {
    if (IsInterstitialOrRewardedVisible() || !hasIA) return;
    if (AI1) Walk(*AI1, targetsAI1, AI1TargetIndex);
    if (AI2) Walk(*AI2, targetsAI2, AI2TargetIndex);
}

void Map::StartWalk(Character& ai, const std::vector<Ref<Transform>>& chain, int index) {
    // The cast turns a negative index into a huge value, so this one test rejects both ends of the
    // range.
    if (size_t(index) < chain.size()) {
        ai.aiCurrentTarget = chain[size_t(index)];
        return;
    }
    // The rival then stands where it is; the content checker refuses such levels.
    Log::Error("Map " + entity().name() + ": the waypoint chain of " + ai.entity().name() + " has no waypoint");
}

void Map::Walk(Character& ai, const std::vector<Ref<Transform>>& chain, int& index) {
    // Past the end of the chain the last waypoint stays the target, and the distance is
    // measured to it.
    if (!ai.aiCurrentTarget) return;
    float d = glm::distance(ai.transform().position(), ai.aiCurrentTarget->position());
    if (d >= distanceAIToTarget) return;
    // Moves on by at most one waypoint per frame. In a chain of 3, reaching waypoint 2 raises the
    // index to 3, which fails the test below and leaves the target as it was.
    ++index;
    if (size_t(index) < chain.size()) ai.aiCurrentTarget = chain[size_t(index)];
}

// Taking the conversion as a member pointer lets the three hero modes share one loop over the
// portals.
void Map::ConvertPortals(void (Portal::*conversion)()) {
    for (Portal* portal : GetComponentsInChildren<Portal>()) (portal->*conversion)();
}

void Map::SetThanos(bool mode) {
    isThanos = mode;
    // Switching the mode off clears the flag but leaves portals already converted as they are.
    if (mode) ConvertPortals(&Portal::SetThanos);
}

void Map::SetFireMan(bool mode) {
    isFireMan = mode;
    if (mode) ConvertPortals(&Portal::SetFireMan);
}

void Map::SetSurfer(bool mode) {
    isSurfer = mode;
    if (mode) ConvertPortals(&Portal::SetSurfer);
}

WISP_FIELDS(Map, hasIA, targetA1Parent, targetA2Parent, AI1, AI2, distanceAIToTarget, characterDoNotDie, specialMapType,
            excludedBonus, playerSpawn, playerCharacter, characterAnimator, camAnim, boosts, mapBoundaries)
