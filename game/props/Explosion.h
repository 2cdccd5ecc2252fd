#pragma once
// A charge beside the walls: the T key pushes every loose "Wall" body within `radius` away
// from it. Kinematic bricks of an intact wall ignore the push.
#include "engine/core/Component.h"

class Explosion : public wisp::Component {
public:
    WISP_TYPE(Explosion, wisp::Component)

    float power = 10;
    // Radius of the push and of the search for bodies.
    float radius = 5;
    float upforce = 1;

    void Explode();

    void Update() override;
};
