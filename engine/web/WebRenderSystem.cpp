#include "engine/web/WebRenderSystem.h"

#include "engine/web/Canvas.h"

namespace wisp {

std::unique_ptr<WebRenderSystem> WebRenderSystem::Create(Canvas& canvas, std::string& error) {
    std::unique_ptr<PhoneRenderer> phone = PhoneRenderer::Create(error);
    if (!phone) return nullptr;
    return std::unique_ptr<WebRenderSystem>(new WebRenderSystem(canvas, std::move(phone)));
}

void WebRenderSystem::Render() {
    _canvas.FollowPageSize();
    int width = 0, height = 0;
    _canvas.DrawableSize(width, height);
    _phone->Draw(width, height);
}

}  // namespace wisp
