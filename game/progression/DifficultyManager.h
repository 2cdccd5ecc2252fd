#pragma once
// Stores the difficulty the adaptive zone chose and counts the extreme ones in analytics.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

enum class Difficulty : int { EASY = 0, MEDIUM = 1, HARD = 2 };

class DifficultyManager : public KSBehaviour {
public:
    WISP_TYPE(DifficultyManager, KSBehaviour)

    // Analytics custom events counting entries into Home at each extreme.
    static constexpr int EASY_EVENT = 4;
    static constexpr int HARD_EVENT = 5;

    void ChangeDifficulty(Difficulty difficulty);
};
