/*
 * The flight is two height tweens started in Awake; the end of the second calls Landing, which
 * brings model and runner back to ground height and turns the effects on. The runner found in
 * Awake is kept in `_character`, which Landing checks and ExplodeWall hands to the wall.
 */
#include "game/powers/SuperMan.h"

#include "engine/content/Reflection.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/characters/Character.h"
#include "game/characters/Hero.h"
#include "game/characters/Player.h"
#include "game/hazards/Wall.h"
#include "kit/audio/SoundManager.h"
#include "kit/audio/VibrationManager.h"
#include "kit/core/KSManager.h"

#include <string>

using namespace wisp;

void SuperMan::Awake() {
    // Looked up once and kept even if the model later leaves this runner, which is why Landing
    // compares the runner's current hero with itself.
    _character = GetComponentInParent<Character>();
    Tween::LocalMove(transform(), Tween::Axis::Y, RISE_HEIGHT, RISE_TIME);
    Tween::LocalMove(transform(), Tween::Axis::Y, GLIDE_HEIGHT, GLIDE_TIME)
        .SetEase(Ease::Linear)
        .SetDelay(GLIDE_DELAY)
        .OnComplete(this, &SuperMan::Landing);
}

void SuperMan::Landing() {
    // Only the runner still carrying this very model lands: after a loss, a swap, or a new
    // SuperMan taken meanwhile, this model's flight is over.
    if (!_character || !_character->hero || &_character->hero->entity() != &entity()) return;
    // The model's own offset is cleared and the runner's height set to 0, keeping x and z: (1.5,
    // 4, 20) becomes (1.5, 0, 20). Land is called only after both.
    transform().SetLocalPosition(Vec3(0));
    Transform& runner = _character->transform();
    const Vec3 local = runner.localPosition();
    runner.SetLocalPosition({local.x, 0, local.z});
    _character->Land();
    if (thunderFx) thunderFx->SetActive(true);
    for (const Ref<Entity>& fx : speedFx)
        if (fx) fx->SetActive(true);
}

void SuperMan::ExplodeWall(Wall& wall) {
    if (KSMANAGER) {
        // Only the player's SuperMan vibrates; the sound plays for a rival's too.
        if (GetComponentInParent<Player>() && KSMANAGER->vibrationManager)
            KSMANAGER->vibrationManager->SoftImpact(0.03f, "");
        if (KSMANAGER->soundManager)
            KSMANAGER->soundManager->PlayEffect("BreakRock", 1, Random::Range(0.9f, 1.1f), &transform(), 5, false,
                                                std::to_string(GetInstanceID()), 0.03f);
    }
    wall.Explode(_character.Get());
}

WISP_FIELDS(SuperMan, speedFx, thunderFx)
