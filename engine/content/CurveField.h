/*
 * Gives the field system a reader for Curve members; having no Copy function, they are copied by
 * plain assignment.
 */
#pragma once
// Curves as content fields: [[time, value], ...].
#include "engine/content/Reflection.h"
#include "engine/math/Curve.h"

namespace wisp::reflect {

template <> struct Traits<Curve> {
    static const char* Name() { return "curve"; }
    static std::string Read(Curve& m, const Json& v, LoadContext&) {
        if (!v.is_array()) return "expected a curve [[time, value], ...]";
        // Gathered aside, so one bad key leaves the whole curve unchanged.
        std::vector<CurveKey> keys;
        for (const Json& k : v) {
            float f[2];
            if (std::string err = ReadFloats(k, f, 2, "numbers [time, value]"); !err.empty()) return err;
            keys.push_back({f[0], f[1]});
        }
        m.SetKeys(std::move(keys));
        return "";
    }
};

} // namespace wisp::reflect
