/*
 * Builds the phone renderer and the developer overlay together, then draws them in that order each
 * frame. The phone pass returns the rectangle it covered, which the overlay needs to line up with
 * the scene.
 */
#include "engine/desktop/DesktopRenderSystem.h"

#include "engine/desktop/GlApi.h"
#include "engine/desktop/Window.h"
#include "engine/render/Camera.h"

namespace wisp {

std::unique_ptr<DesktopRenderSystem> DesktopRenderSystem::Create(Window& window, std::string& error) {
    std::unique_ptr<PhoneRenderer> phone = PhoneRenderer::Create(error);
    if (!phone) return nullptr;
    std::unique_ptr<DesktopRenderSystem> system(new DesktopRenderSystem(window, std::move(phone)));
    system->_developer = std::make_unique<DeveloperOverlay>(window.handle(), window.glContext());
    return system;
}

DesktopRenderSystem::DesktopRenderSystem(Window& window, std::unique_ptr<PhoneRenderer> phone)
    : _window(window), _phone(std::move(phone)) {}

DesktopRenderSystem::~DesktopRenderSystem() = default;

void DesktopRenderSystem::Render() {
    int dw = 0, dh = 0;
    _window.DrawableSize(dw, dh);
    PixelRect view = _phone->Draw(dw, dh);
    if (_developer && _frameStats) {
        // The overlay spans the whole drawable, bars included, so the viewport is set to all of it
        // whatever the phone pass left.
        glViewport(0, 0, dw, dh);
        _developer->Draw(*_frameStats, _phone->sceneStats(), _phone->drawCalls(), Camera::main(), view, dw, dh);
    }
}

}  // namespace wisp
