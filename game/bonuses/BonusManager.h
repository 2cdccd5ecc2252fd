#pragma once
// The bonuses in force for the coming run, one flag per kind.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <array>

class BonusManager : public KSBehaviour {
public:
    WISP_TYPE(BonusManager, KSBehaviour)

    enum class Bonus : int { None = 0, Shield = 1, Giant = 2, Thanos = 3, FireMan = 4, SilverSurfer = 5, Count = 6 };

    bool GetBonus(Bonus bonus) const;
    void SetBonus(Bonus bonus);
    void ResetBonuses();
    // The first two bonuses in force, in increasing order; true when there is at least one.
    bool HasBonus(Bonus& prevBonus, Bonus& prevBonus2) const;

private:
    std::array<bool, size_t(Bonus::Count)> _bonusList{};
};

using Bonus = BonusManager::Bonus;
