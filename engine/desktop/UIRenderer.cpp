/*
 * Turns the UI's draw items into texts, quads and fans in the shared batch, in list order. Draw
 * skips items with no opacity, hands texts to the batch and passes the rest to DrawImage. There
 * the rectangle is first fitted to the sprite's aspect, then cut by the fill, while texture
 * coordinates are still taken against the uncut image, so a partial fill crops the picture instead
 * of squeezing it.
 */
#include "engine/desktop/UIRenderer.h"

#include "engine/core/Component.h"
#include "engine/desktop/ImageFill.h"
#include "engine/ui/Selectable.h"

namespace wisp {
namespace {

// A plain image that a widget tints (its background) is drawn with rounded corners.
bool IsWidgetBackground(const Component* source) {
    if (!source) return false;
    const Selectable* widget = source->GetComponent<Selectable>();
    if (!widget) return false;
    const Graphic* target = widget->targetGraphic.Get();
    // With no target graphic set, the widget's background is taken to be the Graphic that the
    // lookup from source finds.
    return target == source || (!target && source->GetComponent<Graphic>() == source);
}

// Gives the largest rectangle of this width-to-height ratio centred in r: 200 x 100 at aspect 1
// becomes 100 x 100. An aspect of zero or less leaves r as it is.
Rect FitAspect(const Rect& r, float aspect) {
    if (aspect <= 0) return r;
    Vec2 size = r.size();
    if (size.x / size.y > aspect)
        size.x = size.y * aspect;
    else
        size.y = size.x / aspect;
    Vec2 c = r.center();
    return {c - size * 0.5f, c + size * 0.5f};
}

}  // namespace

void UIRenderer::Draw(const std::vector<UIDrawItem>& items) {
    for (const UIDrawItem& item : items) {
        if (item.color.a <= 0) continue;
        if (item.kind == UIDrawItem::Kind::Text) {
            // Light text gets a soft shadow so it reads over a busy scene.
            float luminance = 0.3f * item.color.r + 0.59f * item.color.g + 0.11f * item.color.b;
            if (luminance > 0.7f) {
                // Y points up, so the shadow falls right and down: 1.2 and 2 units at font size
                // 40. It is added before the text to lie beneath it.
                Vec2 drop{item.fontSize * 0.03f, -item.fontSize * 0.05f};
                _batch.Text(_font, item.text, {item.rect.min + drop, item.rect.max + drop}, item.fontSize,
                            item.alignment, {0, 0, 0, item.color.a * 0.3f});
            }
            _batch.Text(_font, item.text, item.rect, item.fontSize, item.alignment, item.color);
            continue;
        }
        DrawImage(item);
    }
}

void UIRenderer::DrawImage(const UIDrawItem& item) {
    Rect rect = item.rect;
    Vec2 uvMin{0}, uvMax{1};
    // Plain images sample the white texture, which leaves just the item's colour.
    GLuint texture = _textures.white();
    if (item.sprite) {
        texture = _textures.Get(item.sprite->texture());
        uvMin = item.sprite->uvMin();
        uvMax = item.sprite->uvMax();
        if (item.preserveAspect) {
            Sprite::Rect sr = item.sprite->rect();
            if (sr.height > 0) rect = FitAspect(rect, sr.width / sr.height);
        }
    }
    // Also keeps uvAt from dividing by a zero size.
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const Rect image = rect;
    auto uvAt = [&](Vec2 p) { return uvMin + (p - image.min) / image.size() * (uvMax - uvMin); };

    bool filled = item.imageType == ImageType::Filled;
    if (filled && item.fillAmount <= 0) return;
    bool radial = filled && item.fillMethod != FillMethod::Horizontal && item.fillMethod != FillMethod::Vertical;
    // A full radial fill needs no fan and falls through to the ordinary quad.
    if (radial && item.fillAmount < 1) {
        ImageFill::RadialFan(rect, item.fillMethod, item.fillOrigin, item.fillAmount, item.fillClockwise, _fan);
        _fanUvs.clear();
        for (Vec2 p : _fan) _fanUvs.push_back(uvAt(p));
        _batch.Fan(_fan, _fanUvs, texture, item.color);
        return;
    }
    if (filled && !radial) {
        // The UI computed the part that shows, against the element's own rectangle.
        Rect full = item.rect;
        Rect shown = item.visibleRect;
        // The visible part becomes fractions of the element's rectangle, applied to the fitted
        // image: with 100 of 200 units showing, a 100 wide image keeps 50.
        Vec2 lo = (shown.min - full.min) / full.size();
        Vec2 hi = (shown.max - full.min) / full.size();
        rect = {image.min + lo * image.size(), image.min + hi * image.size()};
        if (rect.width() <= 0 || rect.height() <= 0) return;
    }
    if (!item.sprite && IsWidgetBackground(item.source)) {
        // The radius follows the shorter side: 8.8 for a 100 x 40 button.
        _batch.RoundedRectangle(rect, std::min(rect.width(), rect.height()) * 0.22f, item.color);
        return;
    }
    _batch.Image(rect, texture, uvAt(rect.min), uvAt(rect.max), item.color);
}

}  // namespace wisp
