#pragma once
// Weak handle to an engine object: reads empty once the object is torn down.
#include "engine/core/Object.h"

#include <type_traits>

namespace wisp {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            _slot = object->SlotIndex();
            _generation = object->SlotGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : _slot(other.RawSlot()), _generation(other.RawGeneration()) {}

    T* Get() const {
        if (_generation == 0) return nullptr;
        return static_cast<T*>(ObjectTable::Resolve(_slot, _generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsLive() const { return Get() != nullptr; }

    // Identity of the handle, live or not.
    bool operator==(const Ref& o) const { return _slot == o._slot && _generation == o._generation; }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { *this = Ref(); }

    uint32_t RawSlot() const { return _slot; }
    uint32_t RawGeneration() const { return _generation; }

private:
    uint32_t _slot = 0;
    uint32_t _generation = 0;  // 0 never names a live slot
};

// True when the object behind the handle, or the pointer, is live.
template <class T>
bool IsLive(const Ref<T>& r) {
    return r.IsLive();
}

}  // namespace wisp
