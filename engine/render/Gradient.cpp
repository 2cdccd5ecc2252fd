/*
 * Keeps colour and alpha as two separate key lists, sorted when they are set, and samples each on
 * its own before joining the results. Sampling relies on that order, so keys enter only through
 * SetKeys, from the constructors and the content reader alike.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace wisp {

Gradient::Gradient() : Gradient(colors::White, colors::White) {}

Gradient::Gradient(const Color& start, const Color& end) {
    SetKeys({{Vec3(start), 0}, {Vec3(end), 1}}, {{start.a, 0}, {end.a, 1}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // The sort is stable so that keys sharing a time keep their given order. That makes a hard
    // step: at the shared time the first key applies, just after it the last one.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
}

namespace {
// Linear blend between the two keys around `t`; the end keys hold outside their range.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            // Between keys at 0.2 and 0.6, a time of 0.3 gives f = 0.1 / 0.4 = 0.25, so a value
            // going from 1 to 0 reads 0.75. The test on span guards the division.
            float f = span > 0 ? (t - a.time) / span : 1.0f;
            return get(a) + (get(b) - get(a)) * f;
        }
    }
    return get(keys.back());
}
} // namespace

Color Gradient::Evaluate(float time) const {
    Vec3 rgb = Sample(_colorKeys, time, Vec3(1), [](const GradientColorKey& k) { return k.color; });
    float a = Sample(_alphaKeys, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb, a};
}

namespace reflect {
// Both lists are read into locals first, so an error leaves `m` as it was. A list missing from the
// content is set empty, replacing earlier keys.
std::string Traits<Gradient>::Read(Gradient& m, const Json& v, LoadContext&) {
    if (!v.is_object()) return "expected a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}";
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    if (auto it = v.find("colorKeys"); it != v.end()) {
        if (!it->is_array()) return "colorKeys: expected an array";
        for (const Json& k : *it) {
            float f[4];
            if (std::string err = ReadFloats(k, f, 4, "numbers [time, r, g, b]"); !err.empty())
                return "colorKeys: " + err;
            // Content puts the time first, the key struct puts it last.
            colorKeys.push_back({{f[1], f[2], f[3]}, f[0]});
        }
    }
    if (auto it = v.find("alphaKeys"); it != v.end()) {
        if (!it->is_array()) return "alphaKeys: expected an array";
        for (const Json& k : *it) {
            float f[2];
            if (std::string err = ReadFloats(k, f, 2, "numbers [time, alpha]"); !err.empty())
                return "alphaKeys: " + err;
            alphaKeys.push_back({f[1], f[0]});
        }
    }
    m.SetKeys(std::move(colorKeys), std::move(alphaKeys));
    return "";
}
} // namespace reflect

} // namespace wisp
