#pragma once
// The IronMan model's docked missiles: on the first frame each is aimed at `target`; G
// launches them all.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <vector>

namespace wisp {
class Transform;
}
class Missile;

class IronMan : public KSBehaviour {
public:
    WISP_TYPE(IronMan, KSBehaviour)

    wisp::Ref<wisp::Transform> target;
    // Found in the model's subtree on the first frame.
    std::vector<wisp::Ref<Missile>> missles;

    void LaunchAll();

    void Start() override;
    void Update() override;
};
