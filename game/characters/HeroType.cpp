/*
 * Looks up a hero's name in a table that must keep the enum's order; Ghost's -1 falls outside it.
 */
#include "game/characters/HeroType.h"

#include <array>

const char* HeroName(HeroType hero) {
    static constexpr std::array<const char*, kHeroCount> kNames = {
        "Flash", "IronMan", "Hulk", "IceQueen", "HarleyQueen", "Thanos",
        "FireMan", "SilverSurfer", "SuperMan", "SharkMan", "Electro"};
    int i = int(hero);
    return i >= 0 && i < kHeroCount ? kNames[size_t(i)] : "Ghost";
}
