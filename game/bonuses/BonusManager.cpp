/*
 * Stores one flag per bonus kind, indexed by the enum's value. Out-of-range kinds read as false
 * and are ignored when set.
 */
#include "game/bonuses/BonusManager.h"
#include "engine/content/Reflection.h"

namespace {
bool Valid(Bonus bonus) { return int(bonus) >= 0 && int(bonus) < int(Bonus::Count); }
}  // namespace

bool BonusManager::GetBonus(Bonus bonus) const { return Valid(bonus) && _bonusList[size_t(bonus)]; }

void BonusManager::SetBonus(Bonus bonus) {
    if (Valid(bonus)) _bonusList[size_t(bonus)] = true;
}

void BonusManager::ResetBonuses() { _bonusList.fill(false); }

// Pass both arguments as None, since the first is tested to see whether it is taken. Shield,
// Thanos and FireMan give Shield and Thanos.
bool BonusManager::HasBonus(Bonus& prevBonus, Bonus& prevBonus2) const {
    for (int b = 0; b < int(Bonus::Count); ++b) {
        if (!_bonusList[size_t(b)]) continue;
        if (prevBonus == Bonus::None) {
            prevBonus = Bonus(b);
        } else {
            prevBonus2 = Bonus(b);
            return true;
        }
    }
    return prevBonus != Bonus::None;
}

WISP_FIELDS(BonusManager)
