#pragma once
// Multicast event. Listeners are added and removed by identity: a member function on an
// object, or the id returned by adding a plain function. Listeners added while the event
// is raised are not called in that raise; removed ones are not called any more.
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace wisp {

template <class... Args>
class Event {
public:
    using ListenerId = uint64_t;

    ListenerId Add(std::function<void(Args...)> fn) {
        Listener l;
        l.id = ++_nextId;
        l.fn = std::move(fn);
        _listeners.push_back(std::move(l));
        return _listeners.back().id;
    }

    template <class T>
    ListenerId Add(T* object, void (T::*method)(Args...)) {
        ListenerId id = Add([object, method](Args... a) { (object->*method)(a...); });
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

    // Removes one registration of object->method (the latest), as delegates do.
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        unsigned char key[sizeof(Listener::method)] = {};
        std::memcpy(key, &method, sizeof(method));
        for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it)
            if (!it->removed && it->object == object && std::memcmp(it->method, key, sizeof(key)) == 0) {
                MarkRemoved(*it);
                return;
            }
    }

    void RemoveAll() {
        for (Listener& l : _listeners) MarkRemoved(l);
    }

    void Invoke(Args... args) {
        ++_raising;
        size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (_listeners[i].removed) continue;
            auto fn = _listeners[i].fn; // the listener may remove itself while running
            fn(args...);
        }
        if (--_raising == 0 && _dirty) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    size_t Count() const {
        size_t n = 0;
        for (const Listener& l : _listeners) n += !l.removed;
        return n;
    }

private:
    struct Listener {
        ListenerId id = 0;
        const void* object = nullptr;
        unsigned char method[16] = {};
        std::function<void(Args...)> fn;
        bool removed = false;
    };
    void MarkRemoved(Listener& l) {
        l.removed = true;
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

} // namespace wisp
