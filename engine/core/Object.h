#pragma once
// Base of every engine object (entities, components). Each object owns a slot in a
// process-wide table so that handles (Ref) can test liveness without touching freed memory.
#include <cstdint>
#include <string>
#include <vector>

namespace wisp {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Process-unique, never reused in a run.
    int32_t GetInstanceID() const { return _instanceId; }
    uint32_t SlotIndex() const { return _slot; }
    uint32_t SlotGeneration() const { return _generation; }

    // True once Destroy was called; the object stays live until the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }
    // True while its OnDisable and OnDestroy hooks run, just before it goes.
    bool IsBeingTornDown() const { return _tearingDown; }

private:
    friend class Engine;
    int32_t _instanceId;
    uint32_t _slot;
    uint32_t _generation;
    bool _destroyPending = false;
    bool _tearingDown = false;
};

// The slot table behind handles. Generations change when a slot is freed.
class ObjectTable {
public:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static uint32_t Acquire(Object* object, uint32_t& generation);
    static void Release(uint32_t slot);
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        const std::vector<Slot>& slots = *s_slots;
        return slot < slots.size() && slots[slot].generation == generation ? slots[slot].object : nullptr;
    }
    static int32_t NextInstanceId();

private:
    // Never destroyed: objects held by static caches may be torn down after it otherwise.
    static inline std::vector<Slot>* s_slots = new std::vector<Slot>();
};

} // namespace wisp
