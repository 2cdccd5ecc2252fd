/*
 * Keeps the keys sorted by time so that Evaluate can find the two keys around a time by binary
 * search and blend between them.
 */
#include "engine/math/Curve.h"

#include <algorithm>

namespace wisp {

Curve::Curve(std::vector<CurveKey> keys) { SetKeys(std::move(keys)); }

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    return Curve({{startTime, startValue}, {endTime, endValue}});
}

void Curve::SetKeys(std::vector<CurveKey> keys) {
    // The stable sort keeps keys of equal time in the order given, so a pair of them forms a step
    // in a known direction.
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    _keys = std::move(keys);
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (time <= _keys.front().time) return _keys.front().value;
    // Finds the first key strictly later than time. The return above ensures a key before it. For
    // keys (0, 0) and (10, 5), time 4 gives 2.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    if (next == _keys.end()) return _keys.back().value;
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    float span = b.time - a.time;
    return span > 0 ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
}

} // namespace wisp
