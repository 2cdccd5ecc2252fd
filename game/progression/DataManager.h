#pragma once
// The player's persisted progress: level counter, hero unlocking, special map records, the
// special map offered next, difficulty, pseudonym and character flags. Holds nothing in memory:
// every call reads or writes the kit's key-value store.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <string>

class DataManager : public KSBehaviour {
public:
    WISP_TYPE(DataManager, KSBehaviour)

    static inline const std::string PSEUDO = "PSEUDO";
    static inline const std::string LEVEL = "LEVEL";
    static inline const std::string NUMCHARACTER = "NUMCHARACTER";
    static inline const std::string CHARACTERUNLOCK = "CHARACTERUNLOCK";
    static inline const std::string HEROINDEX = "HEROINDEX";
    static inline const std::string SPECIALMAPRECORD = "SPECIALMAPRECORD";
    static inline const std::string SPECIALMAPID = "SPECIALMAPID";
    static inline const std::string DIFFICULTY = "DIFFICULTY";
    static inline int DEFAULT_LEVEL = 1;

    int GetLevel() const;
    int NextLevel();
    void SetLevel(int value);
    // Goes back `index` levels, never below DEFAULT_LEVEL.
    int PrevLevel(int index);

    std::string GetPseudo() const;
    void SetPseudo(const std::string& pseudo);
    int GetNumCharacter() const;
    void SetNumCharacter(int num);
    void UnlockNumCharacter(int num);
    // Character 0 is always unlocked.
    bool IsUnlockNumCharacter(int num);

    float GetCharacterUnlock() const;
    void AddCharacterUnlock(float delta);
    void ResetCharacterUnlock();
    int GetHeroIndex() const;
    void SetHeroIndex(int value);

    void SetSpecialMapRecord(int mapId, float value);
    float GetSpecialMapRecord(int mapId) const;
    void SetHaveSetRecord(int mapId);
    bool IsRecordSet(int mapID) const;
    void SetSpecialMapID(int mapId);
    int GetSpecialMapId() const;

    void SetDifficulty(int difficulty);
    int GetDifficulty() const;
    bool HasDifficulty() const;
};
