#pragma once
// A level's special kind: regular, destroy as many walls as possible, run against the clock,
// or reach the finish before a countdown ends.
enum class SpecialMapType : int { NONE = -1, DESTROY = 0, RUN = 1, SAVE = 2 };
