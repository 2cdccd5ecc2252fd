#pragma once
// The phone screen as the GPU draws it, on every platform with a GL 3.3 or GLES 3.0 context:
// the scene through the main camera, the UI's draw list, the text-entry panel and the ads on
// top, fitted into the drawable with dark bars beside it. The scene may be drawn offscreen at a
// lower resolution and scaled up (see SceneResolution); the 2D always has the full resolution.
#include "engine/desktop/AdOverlayView.h"
#include "engine/desktop/Font.h"
#include "engine/desktop/GpuMeshCache.h"
#include "engine/desktop/GpuTextureCache.h"
#include "engine/desktop/KeyboardOverlayView.h"
#include "engine/desktop/PhoneScreen.h"
#include "engine/desktop/QuadBatch.h"
#include "engine/desktop/SceneRenderer.h"
#include "engine/desktop/SceneResolution.h"
#include "engine/desktop/SceneTarget.h"
#include "engine/desktop/UIRenderer.h"

#include <memory>
#include <string>

namespace wisp {

class PhoneRenderer {
public:
    // Null, with the reason, when the shaders or the font cannot be set up.
    static std::unique_ptr<PhoneRenderer> Create(std::string& error);

    // Draws the frame into a drawable of this size; returns where the phone screen went.
    PixelRect Draw(int drawableWidth, int drawableHeight);

    // Full resolution, straight into the drawable, until set otherwise.
    void SetSceneResolution(const SceneResolutionSettings& settings) { _resolution.Configure(settings); }
    const SceneResolutionSettings& sceneResolution() const { return _resolution.settings(); }
    // The size the scene was drawn at in the last frame.
    SceneSize sceneSize() const { return _sceneSize; }

    const SceneRenderer::Stats& sceneStats() const { return _scene.stats(); }
    int drawCalls() const { return _batch.drawCalls(); }
    GpuMeshCache& meshes() { return _meshes; }

private:
    explicit PhoneRenderer(std::unique_ptr<Font> font);
    std::unique_ptr<Font> _font;
    GpuMeshCache _meshes;
    GpuTextureCache _textures;
    SceneRenderer _scene;
    QuadBatch _batch;
    UIRenderer _ui;
    AdOverlayView _ads;
    KeyboardOverlayView _keyboard;
    SceneResolution _resolution;
    SceneTarget _target;
    SceneSize _sceneSize;
    int _frames = 0;
};

}  // namespace wisp
