#pragma once
// Which form a runner has: the ghost, or one of the heroes it can possess. Arrays indexed by
// hero use the values 0 to 10.
enum class HeroType : int {
    Ghost = -1,
    Flash = 0,
    IronMan = 1,
    Hulk = 2,
    IceQueen = 3,
    HarleyQueen = 4,
    Thanos = 5,
    FireMan = 6,
    SilverSurfer = 7,
    SuperMan = 8,
    SharkMan = 9,
    Electro = 10,
};

inline constexpr int kHeroCount = 11;

// The hero's name as content and traces spell it; "Ghost" for the ghost and any other value.
const char* HeroName(HeroType hero);
