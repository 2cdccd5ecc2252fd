#pragma once
// Named layers (0..31). The built-in names are fixed; content may name more.
#include <cstdint>
#include <string>

namespace wisp {

class Layers {
public:
    static constexpr int kDefault = 0;
    static constexpr int kCount = 32;

    // -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    // "" for an unnamed layer.
    static const std::string& LayerToName(int layer);
    // Names a free layer, or returns the existing one; -1 when all 32 are taken.
    static int Define(const std::string& name);
    // Mask with the bits of the named layers; unknown names add nothing.
    static uint32_t Mask(std::initializer_list<const char*> names);
    static constexpr uint32_t kAll = 0xFFFFFFFFu;
};

} // namespace wisp
