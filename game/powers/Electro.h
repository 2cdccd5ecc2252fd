#pragma once
// Electro's lightning: sits on the Electro model and, every frame, disarms each saw and wall
// within `range` at once (its collider goes off), punches, and `delay` seconds later strikes
// it with a bolt that bursts it. Works the same for the player's hero, a rival's, and a model
// left behind on the track.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <memory>
#include <vector>

namespace wisp {
class Collider;
class Transform;
}  // namespace wisp
class CharacterAnimator;

class Electro : public KSBehaviour {
public:
    WISP_TYPE(Electro, KSBehaviour)

    // The bolt, spawned at the target.
    std::shared_ptr<wisp::Template> thunder;
    float range = 5;
    wisp::Ref<CharacterAnimator> characterAnimator;
    // Handed to a saw as the collider that breaks it.
    wisp::Ref<wisp::Collider> objcollider;
    // Seconds from the punch to the strike.
    float delay = 0.25f;

    // A bolt at `obj`, pointing down, under the trash.
    void ThunderAttack(wisp::Transform& obj);

    void Update() override;

private:
    // Switches `collider` off and strikes `target` later, once per target and scan.
    template <class Target>
    void Disarm(wisp::Collider& collider, Target& target);
    void TraceStrike(const wisp::Entity& target) const;

    // Reused by every scan, so the scan does not allocate.
    std::vector<wisp::Ref<wisp::Collider>> _inRange;
    std::vector<const KSBehaviour*> _struck;
};
