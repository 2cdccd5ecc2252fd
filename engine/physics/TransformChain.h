#pragma once
// Remembers the placement of an entity: every transform from the entity up to (not including)
// `stop`, with its change counter. Changed() tells whether code has moved, turned or scaled any
// of them, or re-parented one, since Record(), without computing world matrices. The links are
// read through the remembered addresses, each checked against its live parent first, so the
// loads of a chain go out together.
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"

#include <cstdint>

namespace wisp {

class TransformChain {
public:
    void Record(const Entity& entity, const Entity* stop) {
        _count = 0;
        const Entity* e = &entity;
        for (; e && e != stop && _count < kLinks; e = e->parent())
            _links[_count++] = {e, &e->transform(), e->SlotIndex(), e->SlotGeneration(), e->transform().version()};
        _rest = e;
        _restKey = e && e != stop ? Key(*e, stop) : 0;
    }

    bool Changed(const Entity& entity, const Entity* stop) const {
        if (_count == 0 || _links[0].entity != &entity) return _count != 0 || &entity != stop;
        for (int i = 0; i < _count; ++i) {
            const Link& l = _links[i];
            // l.entity is live: the entity itself, or the checked parent of the link below.
            if (i > 0 && (l.entity->SlotIndex() != l.slot || l.entity->SlotGeneration() != l.generation)) return true;
            if (l.transform->version() != l.version) return true;
            if (l.entity->parent() != (i + 1 < _count ? _links[i + 1].entity : _rest)) return true;
        }
        return _rest && _rest != stop && Key(*_rest, stop) != _restKey;
    }

private:
    static constexpr int kLinks = 4;
    struct Link {
        const Entity* entity;
        const Transform* transform;
        uint32_t slot, generation, version;
    };
    // Deeper ancestors, hashed.
    static uint64_t Key(const Entity& entity, const Entity* stop) {
        uint64_t h = 0;
        for (const Entity* e = &entity; e && e != stop; e = e->parent()) {
            uint64_t z = h ^ ((uint64_t(e->SlotIndex()) << 40) ^ (uint64_t(e->SlotGeneration()) << 32) ^
                              e->transform().version());
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            h = z ^ (z >> 31);
        }
        return h;
    }

    Link _links[kLinks];
    int _count = 0;
    const Entity* _rest = nullptr; // the first ancestor past the links (the stop, or deeper)
    uint64_t _restKey = 0;
};

} // namespace wisp
