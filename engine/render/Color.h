#pragma once
// Colours are linear RGBA floats; content writes them as [r, g, b, a].
#include "engine/math/Math.h"

namespace wisp {

using Color = Vec4;

namespace colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
inline constexpr Color Red{1, 0, 0, 1};
inline constexpr Color Green{0, 1, 0, 1};
inline constexpr Color Blue{0, 0, 1, 1};
} // namespace colors

} // namespace wisp
