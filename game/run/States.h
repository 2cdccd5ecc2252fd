#pragma once
// The state of play held by Game.
enum class States : int { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4, WillWin = 5 };

// Name for logs and the event trace ("Home", "Playing", ...).
const char* StateName(States state);
