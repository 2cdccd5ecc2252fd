#include "game/run/States.h"

// Returns a fixed literal for each state. The switch has no default, so a value cast from outside
// the enum drops through to "Unknown".
const char* StateName(States state) {
    switch (state) {
        case States::None:
            return "None";
        case States::Home:
            return "Home";
        case States::Playing:
            return "Playing";
        case States::Lose:
            return "Lose";
        case States::Win:
            return "Win";
        case States::WillWin:
            return "WillWin";
    }
    return "Unknown";
}
