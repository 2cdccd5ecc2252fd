#pragma once
// A gate on the track that gives one hero form to every runner passing through (tag "Portal").
// It shows the hero's portrait and is tinted in the hero's colour; some portals draw their
// hero among the ones the player has unlocked when the level is built, and the run's hero
// bonuses turn some base heroes into their bonus heroes.
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "game/characters/HeroType.h"
#include "game/run/KSBehaviour.h"

namespace wisp {
class MeshRenderer;
class SpriteRenderer;
}  // namespace wisp

class Portal : public KSBehaviour {
public:
    WISP_TYPE(Portal, KSBehaviour)

    wisp::Ref<wisp::MeshRenderer> portal;
    wisp::Ref<wisp::MeshRenderer> floor;
    HeroType type = HeroType::Flash;
    // On creation, `type` becomes a random hero among the unlocked ones.
    bool herosUnlockablePortal = false;
    // On creation, `type` becomes a random hero among the unlocked ones, Flash and Hulk.
    bool fullRandomHero = false;

    wisp::Color color() const { return _color; }

    // Paints the gate, the floor patch and the particles in the current hero colour.
    void ApplyColors();
    // Bonus conversions: Hulk into Thanos, IronMan into FireMan, IceQueen into SilverSurfer.
    void SetThanos();
    void SetFireMan();
    void SetSurfer();

    // Chooses the hero and paints the portal; the registry is already filled by then.
    void Awake() override;

private:
    void Convert(HeroType from, HeroType to);
    void Show(HeroType hero);

    wisp::Color _color = wisp::colors::White;
    wisp::Ref<wisp::SpriteRenderer> _rend;
};
