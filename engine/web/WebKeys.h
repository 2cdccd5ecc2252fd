#pragma once
// Browser key codes (KeyboardEvent.code: "KeyA", "ArrowLeft", ...) as the engine's keys.
#include "engine/input/Key.h"

#include <string_view>

namespace wisp {

// Key::None for keys the game does not know.
Key KeyFromWebCode(std::string_view code);

}  // namespace wisp
