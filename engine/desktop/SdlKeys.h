#pragma once
// SDL's key codes as the engine's keys (by the letter printed on the key, whatever the layout).
#include "engine/input/Key.h"

#include <SDL_keycode.h>

namespace wisp {

// Key::None for keys the engine does not know.
Key KeyFromSdl(SDL_Keycode code);

}  // namespace wisp
