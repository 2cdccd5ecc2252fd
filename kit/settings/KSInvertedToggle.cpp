#include "kit/settings/KSInvertedToggle.h"
#include "engine/content/Reflection.h"

void KSInvertedToggle::Awake() {
    Toggle::Awake();
    onValueChanged.Add(this, &KSInvertedToggle::InvertGraphic);
}

void KSInvertedToggle::Start() {
    Toggle::Start();
    InvertGraphic(isOn());
}

void KSInvertedToggle::InvertGraphic(bool value) {
    // The toggle shows its mark through the render alpha; this runs after it did.
    if (wisp::Graphic* mark = graphic.Get()) mark->SetRenderAlpha(value ? 0.0f : 1.0f);
}

WISP_FIELDS(KSInvertedToggle)
