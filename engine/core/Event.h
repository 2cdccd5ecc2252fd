#pragma once
// Multicast event. Listeners are added and removed by identity: a member function on an
// object, or the id returned by adding a plain function. Listeners added while the event
// is raised are not called in that raise; removed ones are not called any more.
//
// A listener owned by an engine object (a member function of an entity or component, or a
// function added with its owner) holds a handle to it: once the owner is torn down the
// listener is dropped without being called, so an event never calls into a destroyed object.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

namespace wisp {

template <class... Args>
class Event {
public:
    using ListenerId = uint64_t;

    ListenerId Add(std::function<void(Args...)> fn) { return Push(std::move(fn), nullptr); }

    // `fn` is called only while `owner` is live.
    ListenerId Add(const Object* owner, std::function<void(Args...)> fn) { return Push(std::move(fn), owner); }

    // Engine objects are held by handle; other objects must outlive their registration.
    template <class T>
    ListenerId Add(T* object, void (T::*method)(Args...)) {
        const Object* owner = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) owner = object;
        ListenerId id = Push([object, method](Args... a) { (object->*method)(a...); }, owner);
        Listener& l = _listeners.back();
        l.object = object;
        static_assert(sizeof(method) <= sizeof(l.method));
        std::memcpy(l.method, &method, sizeof(method));
        return id;
    }

    void Remove(ListenerId id) {
        for (Listener& l : _listeners)
            if (l.id == id && !l.removed) {
                MarkRemoved(l);
                return;
            }
    }

    // Removes one registration of object->method (the latest), as delegates do. A
    // registration whose owner is gone never matches, even if a new object took its address.
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        unsigned char key[sizeof(Listener::method)] = {};
        std::memcpy(key, &method, sizeof(method));
        for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it)
            if (it->Callable() && it->object == object && std::memcmp(it->method, key, sizeof(key)) == 0) {
                MarkRemoved(*it);
                return;
            }
    }

    void RemoveAll() {
        for (Listener& l : _listeners) l.removed = true;
        Changed();
    }

    void Invoke(Args... args) {
        ++_raising;
        size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (_listeners[i].removed) continue;
            if (!_listeners[i].Callable()) {
                MarkRemoved(_listeners[i]);
                continue;
            }
            auto fn = _listeners[i].fn;  // the listener may remove itself while running
            fn(args...);
        }
        if (--_raising == 0 && _dirty) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    // Listeners that would be called now.
    size_t Count() const {
        size_t n = 0;
        for (const Listener& l : _listeners) n += l.Callable();
        return n;
    }

private:
    struct Listener {
        ListenerId id = 0;
        const void* object = nullptr;
        unsigned char method[16] = {};
        std::function<void(Args...)> fn;
        Ref<const Object> owner;
        bool owned = false;
        bool removed = false;
        bool Callable() const { return !removed && (!owned || owner); }
    };
    ListenerId Push(std::function<void(Args...)> fn, const Object* owner) {
        DropOrphans();  // events raised rarely still let go of listeners whose owners died
        Listener l;
        l.id = ++_nextId;
        l.fn = std::move(fn);
        l.owner = owner;
        l.owned = owner != nullptr;
        _listeners.push_back(std::move(l));
        return _listeners.back().id;
    }
    void DropOrphans() {
        bool any = false;
        for (Listener& l : _listeners)
            if (!l.Callable() && !l.removed) any = l.removed = true;
        if (any) Changed();
    }
    void MarkRemoved(Listener& l) {
        l.removed = true;
        Changed();
    }
    // Removed listeners leave the list at once, or after the raise that is running.
    void Changed() {
        _dirty = true;
        if (_raising == 0) Compact();
    }
    void Compact() {
        std::erase_if(_listeners, [](const Listener& l) { return l.removed; });
        _dirty = false;
    }
    std::vector<Listener> _listeners;
    ListenerId _nextId = 0;
    int _raising = 0;
    bool _dirty = false;
};

}  // namespace wisp
