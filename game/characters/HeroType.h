#pragma once
// The runner's forms: the ghost and the eleven heroes it can possess. Hero values index the
// catalogue's per-hero arrays.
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
