#pragma once
// The player controller: owns the player's current runner and turns it with a horizontal drag
// of one finger anywhere on the screen.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <memory>

namespace wisp {
class GestureRecognizer;
class PanGestureRecognizer;
}  // namespace wisp
class Character;

class Player : public KSBehaviour {
public:
    WISP_TYPE(Player, KSBehaviour)

    // Degrees of turn per pixel of horizontal drag.
    static constexpr float TURN_SENSIVITY = 0.1f;

    wisp::Ref<Character> character;

    // Creates and registers the drag gesture; replaces the base creation step.
    void InitPan();
    void SetShield(bool mode);
    void SetGiant(bool mode);

    void Awake() override;

private:
    void OnPanUpdated(wisp::GestureRecognizer& gesture);

    std::shared_ptr<wisp::PanGestureRecognizer> _pan;
};
