#pragma once
// A level: the root component of a track template. Spawns the player's runner, starts the two
// rivals and walks each along its waypoint chain; carries the level's settings.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "game/characters/Character.h"
#include "game/run/KSBehaviour.h"
#include "game/run/SpecialMapType.h"

#include <memory>
#include <vector>

namespace wisp {
class Transform;
}
class CharacterAnimator;
class End;
class Portal;

class Map : public KSBehaviour {
public:
    WISP_TYPE(Map, KSBehaviour)

    bool hasIA = false;
    wisp::Ref<wisp::Transform> targetA1Parent;
    wisp::Ref<wisp::Transform> targetA2Parent;
    // Built from the roots on the first frame: the root itself first, then its active
    // descendants depth-first, so a rival's walk starts at index 1.
    std::vector<wisp::Ref<wisp::Transform>> targetsAI1;
    std::vector<wisp::Ref<wisp::Transform>> targetsAI2;
    wisp::Ref<Character> AI1;
    wisp::Ref<Character> AI2;
    int AI1TargetIndex = 1;
    int AI2TargetIndex = 1;
    float distanceAIToTarget = 1;
    bool characterDoNotDie = false;
    SpecialMapType specialMapType = SpecialMapType::NONE;
    // Bonus values (BonusManager::Bonus) the pre-run offer must not propose here.
    std::vector<int> excludedBonus;
    wisp::Ref<wisp::Transform> playerSpawn;
    std::shared_ptr<wisp::Template> playerCharacter;
    wisp::Ref<CharacterAnimator> characterAnimator;
    wisp::Ref<wisp::Entity> camAnim;
    wisp::Ref<wisp::Entity> boosts;
    wisp::Ref<wisp::Entity> mapBoundaries;

    bool isThanos = false;
    bool isFireMan = false;
    bool isSurfer = false;

    // Spawns the player's runner and initialises the runners; called right after instantiation.
    void Init();
    void GenerateCharacter();
    // Store the run's hero bonuses; with true, the matching portals turn into the bonus hero.
    void SetThanos(bool mode);
    void SetFireMan(bool mode);
    void SetSurfer(bool mode);

    End* end() const;

    void Start() override;
    void Update() override;

private:
    void StartWalk(Character& ai, const std::vector<wisp::Ref<wisp::Transform>>& chain, int index);
    // Moves a rival on to its next waypoint when it is close enough to the current one.
    void Walk(Character& ai, const std::vector<wisp::Ref<wisp::Transform>>& chain, int& index);
    // Calls `conversion` on every active portal of the level.
    void ConvertPortals(void (Portal::*conversion)());

    wisp::Ref<End> _end;
};
