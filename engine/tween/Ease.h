#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the eased progress.
// In = slow start, Out = slow end, InOut = both, switching at t = 0.5.
namespace wisp {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    // Sweeps between start and end `param` times (default 3), linear on each sweep: an odd
    // count ends at the end value, an even one back at the start.
    Flash,
};

// Eased progress of `ease` at t (clamped to [0, 1]). `param` tunes the eases that take one
// (Back: overshoot, default 1.70158; Flash: sweep count); 0 means the default.
float EaseValue(Ease ease, float t, float param = 0);

} // namespace wisp
