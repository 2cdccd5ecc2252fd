#pragma once
// A level's special kind: destroy walls, run against the clock, or beat a countdown.
enum class SpecialMapType : int { NONE = -1, DESTROY = 0, RUN = 1, SAVE = 2 };
