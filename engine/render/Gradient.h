#pragma once
// A colour ramp over 0..1 (trail colour along its length, particle colour over lifetime).
// Colour and alpha have separate keys, blended linearly and held past the end keys.
//
// Content: {"colorKeys": [[time, r, g, b], ...], "alphaKeys": [[time, a], ...]}
#include "engine/content/Reflection.h"
#include "engine/render/Color.h"

#include <vector>

namespace wisp {

struct GradientColorKey {
    Vec3 color{1};
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

class Gradient {
public:
    // White and opaque over the whole range.
    Gradient();
    // From two end colours.
    Gradient(const Color& start, const Color& end);

    // Keys are kept sorted by time; empty lists read as white and opaque.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return _alphaKeys; }

    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
};

namespace reflect {
template <> struct Traits<Gradient> {
    static const char* Name() { return "gradient"; }
    static std::string Read(Gradient& m, const Json& v, LoadContext& ctx);
};
} // namespace reflect

} // namespace wisp
