/*
 * The beam has one on/off state, `laserActivated`, set by ActivateSnow and DesactivateLaser and
 * read by Update. While it is on, Update places the line, restarts stopped effects and derives the
 * texture tiling from the beam's length. Start collects the effects that Update and
 * DesactivateLaser walk through.
 */
#include "game/powers/LaserIce.h"

#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/characters/Character.h"
#include "game/run/Trace.h"

#include <string>

using namespace wisp;

namespace {
const std::string kMainTexture = "_MainTex";
const std::string kNoiseTexture = "_Noise";

void TraceBeam(const LaserIce& laser, bool on) {
    const Character* runner = laser.GetComponentInParent<Character>();
    Trace::Event("beam", {{"runner", runner ? runner->entity().name() : std::string()},
                          {"player", runner && runner->isPlayer()},
                          {"on", on}});
}
}  // namespace

void LaserIce::ActivateSnow() {
    Laser->SetEnabled(true);
    laserActivated = true;
    snow->SetActive(true);
    TraceBeam(*this, true);
}

void LaserIce::DesactivateLaser() {
    Laser->SetEnabled(false);
    for (const Ref<ParticleEffect>& effect : Effects)
        if (effect) effect->entity().SetActive(false);
    handFireEffect->entity().SetActive(false);
    // The abandoned model stops drawing its beam every frame.
    laserActivated = false;
    TraceBeam(*this, false);
}

void LaserIce::Start() {
    // Any list loaded with the model is dropped and rebuilt from its subtree.
    Effects.clear();
    for (ParticleEffect* effect : GetComponentsInChildren<ParticleEffect>()) Effects.emplace_back(effect);
}

void LaserIce::Update() {
    // Under an ad nothing below runs, so the line keeps its last two points.
    if (IsInterstitialOrRewardedVisible()) return;
    Material& material = *Laser->material();
    // Runs before the on/off check, so the material gets its tiling even while the beam is off.
    material.SetTextureScale(kMainTexture, {Length.x, Length.y});
    material.SetTextureScale(kNoiseTexture, {Length.z, Length.w});
    if (!laserActivated) return;
    Laser->SetPosition(0, hand->position());
    Laser->SetPosition(1, target->position());
    // Only effects that have stopped are restarted; one still playing is left to run on.
    for (const Ref<ParticleEffect>& effect : Effects)
        if (effect && !effect->isPlaying()) effect->Play();
    handFireEffect->Play();
    // Applied on the next frame, so the texture keeps its density as the beam stretches.
    const float d = glm::length(target->position() - transform().position());
    // Only x and z follow the distance; y and w keep their set values. With MainTextureLength 2
    // and a distance of 3, x becomes 6.
    Length.x = MainTextureLength * d;
    Length.z = NoiseTextureLength * d;
}

WISP_FIELDS(LaserIce, hand, target, snow, Laser, MainTextureLength, NoiseTextureLength, Length, laserActivated, Effects,
            handFireEffect)
