#pragma once
// What the page's test hook (window.wispTest in index.html) reads from the running game. Only
// reads: tests act on the game through touches and keys, as a player would.
#include "engine/desktop/FrameStats.h"

namespace wisp {
class Canvas;
class WebRenderSystem;
}  // namespace wisp

class TestHooks {
public:
    // The frame statistics, the canvas and the renderer the hooks report on.
    static void Watch(const wisp::FrameStats* stats, const wisp::Canvas* canvas, const wisp::WebRenderSystem* render);
};
