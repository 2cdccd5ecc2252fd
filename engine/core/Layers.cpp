/*
 * Keeps one process-wide table of 32 layer names and translates between names, numbers and bit
 * masks. The table is built on first use, and an empty string in it marks a free number.
 */
#include "engine/core/Layers.h"

#include <array>

namespace wisp {
namespace {
std::array<std::string, Layers::kCount>& Names() {
    // Built-in layers keep their numbers so content and code agree.
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Ghost";
        n[9] = "Hulk";
        n[10] = "Ground";
        return n;
    }();
    return names;
}
} // namespace

int Layers::NameToLayer(const std::string& name) {
    auto& n = Names();
    // The empty check matters because free entries are empty strings: without it, "" would match
    // entry 3.
    for (int i = 0; i < kCount; ++i)
        if (!name.empty() && n[size_t(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    return layer >= 0 && layer < kCount ? Names()[size_t(layer)] : empty;
}

int Layers::Define(const std::string& name) {
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& n = Names();
    // The search starts past the built-in range, so the unnamed 3, 6, 7 are not handed out; the
    // first new name gets 11.
    for (int i = 11; i < kCount; ++i)
        if (n[size_t(i)].empty()) {
            n[size_t(i)] = name;
            return i;
        }
    return -1;
}

uint32_t Layers::Mask(std::initializer_list<const char*> names) {
    uint32_t mask = 0;
    // Water and UI give 1 << 4 | 1 << 5 = 0x30. The unsigned 1u keeps the shift valid for layer
    // 31.
    for (const char* name : names)
        if (int l = NameToLayer(name); l >= 0) mask |= 1u << l;
    return mask;
}

} // namespace wisp
