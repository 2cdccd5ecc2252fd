/*
 * Runs two linear tweens over the same duration, one shrinking the bar's X scale and one reddening
 * a material, and a refill cancels both. The draining material is held between the two calls so
 * that the refill can stop its tween. Key polling and camera facing both pause while an ad is on
 * screen.
 */
#include "game/bonuses/ManaBar.h"

#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/MaterialTween.h"
#include "engine/tween/Tween.h"
#include "game/run/Cam.h"

using namespace wisp;

void ManaBar::StartManaCooldown(float duration) {
    Tween::Scale(manaBar->transform(), Tween::Axis::X, EMPTY_SCALE, duration).SetEase(Ease::Linear);
    _draining = manaBarColor->material();
    MaterialTween::Color(_draining, colors::Red, duration).SetEase(Ease::Linear);
}

void ManaBar::ResetManaBar() {
    // The colour tween is found by the material's address, so it has to be killed before the
    // reference is dropped.
    if (_draining) Tween::Kill(_draining.get());
    Tween::Kill(&manaBar->transform());
    _draining.reset();
    manaBarColor->SetSharedMaterial(greenMat);
    Transform& bar = manaBar->transform();
    Vec3 scale = bar.localScale();
    bar.SetLocalScale({1, scale.y, scale.z});
}

void ManaBar::Update() {
    if (IsInterstitialOrRewardedVisible()) return;
    if (Input::GetKeyDown(Key::H)) StartManaCooldown(KEY_COOLDOWN);
    if (Input::GetKeyDown(Key::G)) ResetManaBar();
    if (lookAtCam) FaceCamera();
}

void ManaBar::FaceCamera() {
    if (!CAM || !CAM->ksCamera) return;
    const Quat r = CAM->ksCamera->transform().rotation();
    // The point looked at lies one unit against the camera's view direction, so the bar stays
    // parallel to the screen wherever it stands.
    transform().LookAt(transform().position() - r * math::Forward(), r * math::Up());
}

WISP_FIELDS(ManaBar, lookAtCam, manaBar, manaBarColor, greenMat)
