#pragma once
// A switch whose mark is drawn while it is off (a "muted" bar over an icon, say).
#include "engine/core/Component.h"
#include "engine/ui/Toggle.h"

class KSInvertedToggle : public wisp::Toggle {
public:
    WISP_TYPE(KSInvertedToggle, wisp::Toggle)

    // Hides the mark when `value` is on, shows it when off.
    void InvertGraphic(bool value);

    void Awake() override;
    void Start() override;
};
