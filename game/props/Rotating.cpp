/*
 * One infinite yoyo tween, started at creation, does all the work: each second swing retraces the
 * first, without per-frame code.
 */
#include "game/props/Rotating.h"

#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

using namespace wisp;

void Rotating::Awake() {
    KSBehaviour::Awake();
    Tween::LocalRotate(transform(), direction, duration, RotateMode::Shortest)
        .SetEase(Ease::InOutCubic)
        .SetLoops(-1, LoopType::Yoyo);
}

WISP_FIELDS(Rotating, direction, duration)
