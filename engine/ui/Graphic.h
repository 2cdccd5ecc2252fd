#pragma once
// Base of what a UI element draws (Image, Text): a colour and whether it takes pointer hits.
// A hit on a graphic goes to the widget it belongs to (on its entity or above it); a graphic
// outside any widget blocks presses from reaching widgets beneath it.
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace wisp {

class Graphic : public Component {
public:
    WISP_TYPE(Graphic, Component)

    Color color = colors::White;
    bool raycastTarget = true;

    // Multiplies the colour's alpha, apart from the colour itself (a toggle shows and hides its
    // mark with it).
    float renderAlpha() const { return _renderAlpha; }
    void SetRenderAlpha(float alpha) { _renderAlpha = alpha; }

    // The widget's state tint (pressed, disabled), set by the widget that targets this graphic.
    Color tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    // The colour it is drawn with.
    Color drawColor() const {
        Color c = color * _tint;
        c.a *= _renderAlpha;
        return c;
    }

protected:
    Graphic() = default;

private:
    float _renderAlpha = 1;
    Color _tint = colors::White;
};

}  // namespace wisp
