#pragma once
// A saw or a spike strip on the track, fixed or sliding back and forth. Its trigger carries the
// "Obstacle" tag, so the runner decides the knock-out; this component decides what protected
// and upgraded heroes do to it: shatter it, punch it apart, charge through or teleport past.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <vector>

namespace wisp {
class Collider;
class MeshCollider;
class Transform;
}  // namespace wisp

class Saw : public KSBehaviour {
public:
    WISP_TYPE(Saw, KSBehaviour)

    // Replaced by each fragment's random force at shattering.
    float power = 10;
    float radius = 5;
    float upforce = 1;
    wisp::Ref<wisp::Entity> mainSaw;
    wisp::Ref<wisp::Entity> fracturedSaw;
    // Fragments with kinematic bodies, thrown at shattering.
    std::vector<wisp::Ref<wisp::Entity>> fractures;
    // The other end of a sliding saw's path; none for a fixed one.
    wisp::Ref<wisp::Transform> destination;
    // Seconds per leg of the path.
    float duration = 1;
    // Hidden when created: spikes take its place.
    bool replaceBySpikes = false;
    bool isSpike = false;
    // Switched off by the HarleyQueen punch.
    wisp::Ref<wisp::MeshCollider> meshCollider;

    // Shatters the saw; `breaker` is the collider held responsible.
    void Explode(wisp::Collider& breaker);

    // A runner's collider `other` entered the hazard's trigger. The runner hands its hazard
    // contacts here before its own obstacle rule, so this rule always decides first, whichever
    // side of the contact the engine reports first; a hazard that switches its trigger off
    // here is not an obstacle to that runner any more.
    void OnRunnerEnter(wisp::Collider& other);

    void Awake() override;
};
