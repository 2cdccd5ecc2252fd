#pragma once
// The render phase of the desktop player: the phone screen (see PhoneRenderer) in the window
// and, last, the developer overlays.
#include "engine/core/EngineSystem.h"
#include "engine/desktop/DeveloperOverlay.h"
#include "engine/desktop/FrameStats.h"
#include "engine/desktop/PhoneRenderer.h"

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
    const SceneRenderer::Stats& sceneStats() const { return _phone->sceneStats(); }
    void SetSceneResolution(const SceneResolutionSettings& settings) { _phone->SetSceneResolution(settings); }
    SceneSize sceneSize() const { return _phone->sceneSize(); }
    GpuMeshCache& meshes() { return _phone->meshes(); }

private:
    DesktopRenderSystem(Window& window, std::unique_ptr<PhoneRenderer> phone);
    Window& _window;
    std::unique_ptr<PhoneRenderer> _phone;
    std::unique_ptr<DeveloperOverlay> _developer;
    const FrameStats* _frameStats = nullptr;
};

}  // namespace wisp
