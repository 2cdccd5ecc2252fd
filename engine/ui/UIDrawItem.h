#pragma once
// One thing the renderer draws for the UI, in screen pixels (y up from the bottom). The UI
// system lists them back to front.
#include "engine/content/Asset.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

#include <string>

namespace wisp {

class Component;

struct UIDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    Rect rect;
    Color color = colors::White; // with tint and alpha applied
    const Component* source = nullptr; // the Image, Text or Dropdown it comes from

    // Images (a null sprite draws a plain rectangle).
    AssetRef<Sprite> sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    Rect visibleRect; // what a horizontal or vertical fill leaves of `rect`

    // Texts.
    std::string text;
    float fontSize = 0; // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
};

} // namespace wisp
