/*
 * Maps each piece of progress to a key of the store, with a default returned while that key is
 * absent. Values kept per character or per map append the number to a shared prefix, as in
 * SPECIALMAPRECORD3. Changing a key's text would orphan the progress already saved under it.
 */
#include "game/progression/DataManager.h"
#include "engine/content/Reflection.h"

#include "kit/core/ADataManager.h"

using ks::ADataManager;

int DataManager::GetLevel() const { return ADataManager::GetInt(LEVEL, DEFAULT_LEVEL); }

// With nothing stored and DEFAULT_LEVEL at 1, the first call stores and returns 2.
int DataManager::NextLevel() {
    int next = GetLevel() + 1;
    ADataManager::SetInt(LEVEL, next);
    return next;
}

void DataManager::SetLevel(int value) { ADataManager::SetInt(LEVEL, value); }

// From level 5, an index of 2 stores 3; from level 2, an index of 5 gives -3, which is raised to
// DEFAULT_LEVEL.
int DataManager::PrevLevel(int index) {
    int prev = GetLevel() - index;
    if (prev <= DEFAULT_LEVEL) prev = DEFAULT_LEVEL;
    ADataManager::SetInt(LEVEL, prev);
    return prev;
}

std::string DataManager::GetPseudo() const { return ADataManager::GetString(PSEUDO, "Player"); }
void DataManager::SetPseudo(const std::string& pseudo) { ADataManager::SetString(PSEUDO, pseudo); }
int DataManager::GetNumCharacter() const { return ADataManager::GetInt(NUMCHARACTER, -1); }
void DataManager::SetNumCharacter(int num) { ADataManager::SetInt(NUMCHARACTER, num); }
// The number makes this a different key from the bare NUMCHARACTER, which holds a single number
// set by SetNumCharacter.
void DataManager::UnlockNumCharacter(int num) { ADataManager::SetInt(NUMCHARACTER + std::to_string(num), 1); }

bool DataManager::IsUnlockNumCharacter(int num) {
    // Stores character 0's flag on every query, whichever number is asked for, so this method
    // writes and cannot be const.
    UnlockNumCharacter(0);
    return ADataManager::GetInt(NUMCHARACTER + std::to_string(num), 0) == 1;
}

float DataManager::GetCharacterUnlock() const { return ADataManager::GetFloat(CHARACTERUNLOCK, 0); }
// No cap is applied: the total keeps growing until ResetCharacterUnlock.
void DataManager::AddCharacterUnlock(float delta) {
    ADataManager::SetFloat(CHARACTERUNLOCK, GetCharacterUnlock() + delta);
}
void DataManager::ResetCharacterUnlock() { ADataManager::SetFloat(CHARACTERUNLOCK, 0); }
int DataManager::GetHeroIndex() const { return ADataManager::GetInt(HEROINDEX, 0); }
void DataManager::SetHeroIndex(int value) { ADataManager::SetInt(HEROINDEX, value); }

void DataManager::SetSpecialMapRecord(int mapId, float value) {
    ADataManager::SetFloat(SPECIALMAPRECORD + std::to_string(mapId), value);
    SetHaveSetRecord(mapId);
}

// Returns 0 both for a stored 0 and for no record; IsRecordSet tells them apart.
float DataManager::GetSpecialMapRecord(int mapId) const {
    return ADataManager::GetFloat(SPECIALMAPRECORD + std::to_string(mapId), 0);
}

// The record's own key is the flag: present exactly once a record has been stored.
void DataManager::SetHaveSetRecord(int mapId) {
    const std::string key = SPECIALMAPRECORD + std::to_string(mapId);
    // Writes only when the key is missing, so a stored record is not overwritten.
    if (!ADataManager::HasKey(key)) ADataManager::SetFloat(key, 0);
}

bool DataManager::IsRecordSet(int mapID) const {
    return ADataManager::HasKey(SPECIALMAPRECORD + std::to_string(mapID));
}
void DataManager::SetSpecialMapID(int mapId) { ADataManager::SetInt(SPECIALMAPID, mapId); }
int DataManager::GetSpecialMapId() const { return ADataManager::GetInt(SPECIALMAPID, 0); }
void DataManager::SetDifficulty(int difficulty) { ADataManager::SetInt(DIFFICULTY, difficulty); }
// The default 1 equals Difficulty::MEDIUM; HasDifficulty tells whether it was really chosen.
int DataManager::GetDifficulty() const { return ADataManager::GetInt(DIFFICULTY, 1); }
bool DataManager::HasDifficulty() const { return ADataManager::HasKey(DIFFICULTY); }

WISP_FIELDS(DataManager)
