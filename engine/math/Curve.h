#pragma once
// A value over time given by keys (time, value), blended linearly between keys and held
// past the first and last key. Used where content shapes a response, such as the volume of a
// sound over distance.
#include "engine/math/Math.h"

#include <vector>

namespace wisp {

struct CurveKey {
    float time = 0;
    float value = 0;
};

class Curve {
public:
    Curve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit Curve(std::vector<CurveKey> keys);
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);

    void SetKeys(std::vector<CurveKey> keys);
    const std::vector<CurveKey>& keys() const { return _keys; }
    // 0 for a curve without keys.
    float Evaluate(float time) const;

private:
    std::vector<CurveKey> _keys;
};

} // namespace wisp
