#pragma once
// A fingerprint of an entity's placement: the identity and change counter of every transform
// from the entity up to (not including) `stop`. It changes when code moves, turns or scales any
// of them, or re-parents one, so the physics world can tell which colliders to sync without
// computing world matrices.
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"

#include <cstdint>

namespace wisp {

inline uint64_t MixChainKey(uint64_t h, uint64_t v) {
    // splitmix64 step over the running key.
    uint64_t z = h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

inline uint64_t ChainKey(const Entity& entity, const Entity* stop) {
    uint64_t h = 0;
    for (const Entity* e = &entity; e && e != stop; e = e->parent())
        h = MixChainKey(h, (uint64_t(e->SlotIndex()) << 40) ^ (uint64_t(e->SlotGeneration()) << 32) ^
                               e->transform().version());
    return h;
}

} // namespace wisp
