#pragma once
// A breakable wall across the track. Sits on the wall's entity (tag "Wall"), whose trigger
// volume lies in front of the bricks; a runner in hero form entering it breaks the wall,
// punches through, teleports past or fires a projectile at it, by hero and upgrade. Other
// powers break walls through Explode and DisactivateWallColliders.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <memory>
#include <vector>

namespace wisp {
class Collider;
class Template;
class Transform;
}  // namespace wisp
class Character;

class Wall : public KSBehaviour {
public:
    WISP_TYPE(Wall, KSBehaviour)

    // Explosion given to each brick when the wall breaks.
    float power = 10;
    float radius = 5;
    float upforce = 1;
    // Effect of the punch and destroy-level breaks, placed at `explosionFXSpot`.
    std::shared_ptr<wisp::Template> explosionFX;
    wisp::Ref<wisp::Transform> explosionFXSpot;
    // The brick pieces, each with a rigid body; frozen (kinematic) ones are freed by the break.
    std::vector<wisp::Ref<wisp::Entity>> briks;
    // What physically stops runners.
    std::vector<wisp::Ref<wisp::Collider>> wallColliders;

    // Breaks the wall once: the trigger goes off, the bricks fly, and a destroy level counts it.
    // `breaker`, when known, is the runner whose power broke it.
    void Explode(const Character* breaker = nullptr);
    // Lets runners through; bricks and trigger stay as they are.
    void DisactivateWallColliders();
    // Fires the character's hero's upgrade projectile at this wall.
    void SpawnMissile(Character& character);
    bool exploded() const { return _exploded; }
    // The volume on the wall's own entity whose contacts it handles; its block may sit there too.
    wisp::Collider* OwnTrigger() const;
    // The level being played is a special level of type DESTROY, where broken walls are counted.
    static bool IsDestroyLevel();

    void OnTriggerEnter(wisp::Collider& other) override;

private:
    // The punch and destroy-level break: explodes, shakes the player's camera, shows the effect.
    void ExplodeWithEffect(const Character* breaker);
    void ShakeIfPlayer(const Character* character);

    bool _exploded = false;
};
