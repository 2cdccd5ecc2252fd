#pragma once
// A small bar in the 3D scene that drains from full to nearly empty while turning from green to
// red over a cooldown, and refills at once; it can keep facing the camera. No run logic drives
// it: H starts a 10 s cooldown, G refills it, and scene bindings may call both.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <memory>

namespace wisp {
class Material;
class MeshRenderer;
}  // namespace wisp

class ManaBar : public KSBehaviour {
public:
    WISP_TYPE(ManaBar, KSBehaviour)

    static constexpr float KEY_COOLDOWN = 10;
    // The local X scale a cooldown drains to.
    static constexpr float EMPTY_SCALE = 0.05f;

    bool lookAtCam = false;
    // Its local X scale is the fill (1 = full).
    wisp::Ref<wisp::Entity> manaBar;
    // Its material's colour shows the state.
    wisp::Ref<wisp::MeshRenderer> manaBarColor;
    // The full bar's material, put back on refill.
    std::shared_ptr<wisp::Material> greenMat;

    void StartManaCooldown(float duration);
    void ResetManaBar();

    void Update() override;

private:
    void FaceCamera();

    // The renderer's own copy the colour tweens run on; the shared green stays green.
    std::shared_ptr<wisp::Material> _draining;
};
