#pragma once
// Base of every game screen: visible exactly while its entity is active. Buttons of a screen
// give the kit's click sound and a light haptic.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <functional>

namespace wisp {
class Button;
}

class AMenu : public KSBehaviour {
public:
    WISP_TYPE(AMenu, KSBehaviour)

    virtual void Display();
    virtual void Hide();
    bool IsDisplayed() const;

    // Subscribes `action` to `button` with the press feedback.
    static void OnClick(wisp::Button& button, std::function<void()> action);
    // The press feedback alone: the click sound and a light haptic.
    static void Feedback();
};
