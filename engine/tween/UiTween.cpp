#include "engine/tween/UiTween.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace wisp {

// The tween checks its target before every read and write, so the raw pointers are never stale.
Tween UiTween::Color(Graphic& graphic, const wisp::Color& end, float duration) {
    Graphic* g = &graphic;
    return Tween::ToColor([g] { return g->color; }, [g](Vec4 c) { g->color = c; }, end, duration).SetTarget(g);
}

Tween UiTween::Alpha(Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    return Tween::ToAlpha([g] { return g->color; }, [g](Vec4 c) { g->color = c; }, endAlpha, duration).SetTarget(g);
}

Tween UiTween::Fill(Image& image, float endAmount, float duration) {
    Image* i = &image;
    return Tween::To([i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, endAmount, duration)
        .SetTarget(i);
}

} // namespace wisp
