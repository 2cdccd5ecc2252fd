#pragma once
// SuperMan's flight: on the SuperMan model's creation it rises 0.4 above its runner, hovers,
// glides down to -0.75 and, 6.5 s after creation, lands the runner if it is still SuperMan. On
// destroy levels it also breaks the walls it touches.
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <vector>

class Character;
class Wall;

class SuperMan : public KSBehaviour {
public:
    WISP_TYPE(SuperMan, KSBehaviour)

    static constexpr float RISE_HEIGHT = 0.4f;
    static constexpr float RISE_TIME = 0.5f;
    static constexpr float GLIDE_HEIGHT = -0.75f;
    static constexpr float GLIDE_DELAY = 1.5f;
    static constexpr float GLIDE_TIME = 5.0f;

    // Shown at the landing.
    std::vector<wisp::Ref<wisp::Entity>> speedFx;
    wisp::Ref<wisp::Entity> thunderFx;

    // Breaks `wall` with a rock sound, and a soft vibration for the player's SuperMan.
    void ExplodeWall(Wall& wall);
    Character* character() const { return _character.Get(); }

    void Awake() override;

private:
    void Landing();

    wisp::Ref<Character> _character;
};
