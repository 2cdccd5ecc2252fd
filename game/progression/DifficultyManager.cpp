/*
 * Sends an analytics event for the easy and hard choices, then persists the choice as an integer.
 * Analytics is optional: without its manager the difficulty is still stored.
 */
#include "game/progression/DifficultyManager.h"
#include "engine/content/Reflection.h"

#include "game/progression/DataManager.h"
#include "kit/core/KSManager.h"
#include "kit/services/AnalyticsManager.h"

void DifficultyManager::ChangeDifficulty(Difficulty difficulty) {
    AnalyticsManager* analytics = KSMANAGER ? KSMANAGER->analyticsManager.Get() : nullptr;
    if (analytics) {
        if (difficulty == Difficulty::EASY) analytics->AddCustomEvent(EASY_EVENT, 1);
        if (difficulty == Difficulty::HARD) analytics->AddCustomEvent(HARD_EVENT, 1);
    }
    DATAMANAGER->SetDifficulty(int(difficulty));
}

WISP_FIELDS(DifficultyManager)
