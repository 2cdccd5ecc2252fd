#include "game/props/Rotate.h"

#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

using namespace wisp;

namespace {
constexpr float kTurn = 360;

Vec3 WorldAxis(Axis axis) {
    switch (axis) {
        case Axis::X: return math::Right();
        case Axis::Z: return math::Forward();
        case Axis::Y: break;
    }
    return math::Up();
}
}  // namespace

void Rotate::Start() {
    if (_onStartRotate) StartRotate();
}

void Rotate::StartRotate() {
    // Each spin turns the transform by what its own angle moved since its last step, so spins
    // started twice add up instead of overwriting each other.
    Transform& t = transform();
    const Vec3 axis = WorldAxis(_axis);
    auto turned = std::make_shared<float>(0.0f);
    Tween::To([] { return 0.0f; },
              [&t, axis, turned](float angle) {
                  t.SetRotation(math::AngleAxis(angle - *turned, axis) * t.rotation());
                  *turned = angle;
              },
              kTurn, _rotateRate)
        .SetTarget(&t)
        .SetEase(Ease::Flash)
        .SetLoops(-1, LoopType::Restart);
}

void Rotate::StopRotate() { Tween::Kill(&transform()); }

WISP_REGISTER(
    Rotate,
    [](auto& t) { t.Method("StartRotate", &Rotate::StartRotate).Method("StopRotate", &Rotate::StopRotate); },
    _axis, _rotateRate, _onStartRotate)
