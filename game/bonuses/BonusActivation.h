#pragma once
// One bonus button of the offer: which bonus it grants, its weight in the draw, and its
// obtained look. Clickable only while a rewarded ad is ready.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/bonuses/BonusManager.h"
#include "game/run/KSBehaviour.h"

class BonusActivation : public KSBehaviour {
public:
    WISP_TYPE(BonusActivation, KSBehaviour)

    Bonus bonus = Bonus::None;
    int chance = 10;
    wisp::Ref<wisp::Entity> active;  // mark shown once obtained

    void Awake() override;
    void Update() override;

    void AssignInteractable();
    void Activated();
    void Reset();

    wisp::Button* button() const { return _bt.Get(); }

private:
    wisp::Color _greenColor{0, 1, 0, 1};
    wisp::Ref<wisp::Image> _image;
    wisp::Ref<wisp::Button> _bt;
};
