#pragma once
// IceQueen's ice beam: a line from the hand to a point ahead, with frost along it, fire at the
// hand and snow around the hero. Only a look: it breaks nothing. The runner switches it on
// when it takes the form and off when it loses or swaps it.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/run/KSBehaviour.h"

#include <vector>

namespace wisp {
class LineRenderer;
class ParticleEffect;
class Transform;
}  // namespace wisp

class LaserIce : public KSBehaviour {
public:
    WISP_TYPE(LaserIce, KSBehaviour)

    wisp::Ref<wisp::Transform> hand;
    wisp::Ref<wisp::Transform> target;
    wisp::Ref<wisp::Entity> snow;
    // The beam, two points; its material tiles "_MainTex" and "_Noise".
    wisp::Ref<wisp::LineRenderer> Laser;
    // Texture repeats per unit of beam length.
    float MainTextureLength = 1;
    float NoiseTextureLength = 1;
    // x, y: tiling of the main texture; z, w: of the noise texture.
    wisp::Vec4 Length{1, 1, 1, 1};
    bool laserActivated = false;
    // Every particle effect of the model, collected on the first frame.
    std::vector<wisp::Ref<wisp::ParticleEffect>> Effects;
    wisp::Ref<wisp::ParticleEffect> handFireEffect;

    void ActivateSnow();
    // Hides the beam and its effects for good: the model is left behind.
    void DesactivateLaser();

    void Start() override;
    void Update() override;
};
