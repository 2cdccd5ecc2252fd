#pragma once
// Turns the contact manifolds of a physics step into the overlaps that began and ended.
// A trigger pair overlaps while a contact point lies at distance <= 0; a solid pair touches
// while one lies within the contact offset. Overlaps are kept per pair of colliders (a body's
// compound reports which child touched), keyed by the colliders' instance ids, so the events
// come out in the same order on every run.
//
// Bullet leaves the manifolds of two sleeping objects untouched, so pairs whose objects both
// sleep are carried over without reading their manifolds again.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

class btCollisionObject;
class btDispatcher;

namespace wisp {

class Collider;

class ContactTracker {
public:
    // Solid contacts count from this distance on, as engines' default contact offset.
    static constexpr float kContactOffset = 0.01f;

    struct Event {
        enum class Kind { TriggerExit, TriggerEnter, CollisionEnter };
        Kind kind;
        uint64_t key;
        Ref<Collider> a, b; // a has the smaller instance id
        Vec3 point{0};
        Vec3 normalOnB{0}; // contact normal pointing from b towards a
    };

    // Reads the dispatcher's manifolds after a step and appends the exits, then the entries.
    void Update(btDispatcher& dispatcher, std::vector<Event>& out);
    // Ends every overlap of a collider that left the world; no exit is reported.
    void Forget(const Collider& collider);
    // A Bullet object is going away: its pairs are checked against the manifolds again.
    void Release(const btCollisionObject* object);

private:
    struct Pair {
        uint64_t key;
        uint32_t order; // position in the manifold scan
        int32_t idA, idB;
        bool trigger;
        Ref<Collider> a, b;
        const btCollisionObject* objectA; // where the contact was seen; null once released
        const btCollisionObject* objectB;
        Vec3 point;
        Vec3 normalOnB;
        bool operator<(const Pair& o) const { return key != o.key ? key < o.key : order < o.order; }
    };
    static bool Asleep(const Pair& p);

    std::vector<Pair> _current, _next, _merged;
};

} // namespace wisp
