#pragma once
// Which layers meet in the physics world. Symmetric; by default every layer meets every other.
//
// Settings JSON (content/settings/physics.json):
//   {"layers": ["Track"],                          names to define beyond the built-in ones
//    "ignore": [["Ghost", "Ghost"], ["UI", "*"]]}   pairs that never meet; "*" is every layer
#include "engine/content/ContentError.h"
#include "engine/core/Layers.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace wisp {

class CollisionMatrix {
public:
    CollisionMatrix() { _rows.fill(Layers::kAll); }

    bool Meets(int a, int b) const { return (_rows[size_t(a)] >> b) & 1u; }
    void Set(int a, int b, bool meet);
    // Bits of every layer that meets `layer`.
    uint32_t Row(int layer) const { return _rows[size_t(layer)]; }

    // Applies a settings document on top of the current matrix. Problems are reported in
    // the log with `origin` and the JSON location; the rest of the document still applies.
    void Apply(const nlohmann::json& settings, const std::string& origin);
    // The same, returning the problems (JSON location and message) instead of logging them.
    void Apply(const nlohmann::json& settings, ContentErrors& problems);

private:
    std::array<uint32_t, Layers::kCount> _rows;
};

}  // namespace wisp
