#pragma once
// The render phase of the desktop player: the scene through the main camera, the UI's draw
// list, the text-entry panel, the ads on top of everything and, last, the developer overlays.
// The phone screen fills the window's fitted viewport; the bars beside it stay dark.
#include "engine/core/EngineSystem.h"
#include "engine/desktop/AdOverlayView.h"
#include "engine/desktop/DeveloperOverlay.h"
#include "engine/desktop/Font.h"
#include "engine/desktop/FrameStats.h"
#include "engine/desktop/GpuMeshCache.h"
#include "engine/desktop/GpuTextureCache.h"
#include "engine/desktop/KeyboardOverlayView.h"
#include "engine/desktop/QuadBatch.h"
#include "engine/desktop/SceneRenderer.h"
#include "engine/desktop/UIRenderer.h"

#include <memory>
#include <string>

namespace wisp {

class Window;

class DesktopRenderSystem final : public EngineSystem {
public:
    // Null, with the reason, when the shaders or the font cannot be set up.
    static std::unique_ptr<DesktopRenderSystem> Create(Window& window, std::string& error);
    ~DesktopRenderSystem() override;

    // Draws the frame into the window's back buffer (the loop shows it).
    void Render() override;

    // Frame timing shown by the F3 overlay (owned by the loop).
    void SetFrameStats(const FrameStats* stats) { _frameStats = stats; }
    // Null when Dear ImGui is not set up.
    DeveloperOverlay* developerOverlay() { return _developer.get(); }
    const SceneRenderer::Stats& sceneStats() const { return _scene.stats(); }
    GpuMeshCache& meshes() { return _meshes; }

private:
    DesktopRenderSystem(Window& window, std::unique_ptr<Font> font);
    Window& _window;
    std::unique_ptr<Font> _font;
    GpuMeshCache _meshes;
    GpuTextureCache _textures;
    SceneRenderer _scene;
    QuadBatch _batch;
    UIRenderer _ui;
    AdOverlayView _ads;
    KeyboardOverlayView _keyboard;
    std::unique_ptr<DeveloperOverlay> _developer;
    const FrameStats* _frameStats = nullptr;
    int _frames = 0;
};

}  // namespace wisp
