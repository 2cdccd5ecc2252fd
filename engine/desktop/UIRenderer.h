#pragma once
// Draws the UI system's draw list, back to front: images (sprite or plain, simple, preserved
// aspect, horizontal, vertical and radial fills) and texts. Plain backgrounds of widgets get
// rounded corners, the look of a phone game's buttons.
#include "engine/desktop/Font.h"
#include "engine/desktop/GpuTextureCache.h"
#include "engine/desktop/QuadBatch.h"
#include "engine/ui/UIDrawItem.h"

#include <vector>

namespace wisp {

class UIRenderer {
public:
    UIRenderer(QuadBatch& batch, GpuTextureCache& textures, Font& font)
        : _batch(batch), _textures(textures), _font(font) {}

    // Adds the items to the batch (between its Begin and End).
    void Draw(const std::vector<UIDrawItem>& items);

private:
    void DrawImage(const UIDrawItem& item);
    QuadBatch& _batch;
    GpuTextureCache& _textures;
    Font& _font;
    // A radial fill's polygon, kept between frames.
    std::vector<Vec2> _fan;
    std::vector<Vec2> _fanUvs;
};

}  // namespace wisp
