/*
 * Ties each object's lifetime to a slot in the shared table: construction acquires one,
 * destruction releases it. Freed slots are reused, and their generation tells the old owner's
 * handles from the new one's.
 */
#include "engine/core/Object.h"

namespace wisp {
namespace {
std::vector<uint32_t>& FreeSlots() {
    static auto* free = new std::vector<uint32_t>(); // immortal, like the slot table
    return *free;
}
} // namespace

uint32_t ObjectTable::Acquire(Object* object, uint32_t& generation) {
    std::vector<Slot>& slots = *s_slots;
    std::vector<uint32_t>& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        // The slot freed last is reused first, with the generation Release already raised.
        index = free.back();
        free.pop_back();
    } else {
        index = uint32_t(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    generation = slots[index].generation;
    return index;
}

void ObjectTable::Release(uint32_t slot) {
    Slot& s = (*s_slots)[slot];
    s.object = nullptr;
    // A handle holding slot 5, generation 1 stops resolving once this makes it 2, even after slot
    // 5 has a new owner.
    ++s.generation;
    FreeSlots().push_back(slot);
}

int32_t ObjectTable::NextInstanceId() {
    // Negative like a commercial engine's scene objects; only uniqueness matters.
    static int32_t next = 0;
    return --next;
}

Object::Object() : _instanceId(ObjectTable::NextInstanceId()) { _slot = ObjectTable::Acquire(this, _generation); }

Object::~Object() { ObjectTable::Release(_slot); }

} // namespace wisp
