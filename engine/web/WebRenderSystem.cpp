#include "engine/web/WebRenderSystem.h"

#include "engine/web/Canvas.h"

namespace wisp {

std::unique_ptr<WebRenderSystem> WebRenderSystem::Create(Canvas& canvas, std::string& error) {
    std::unique_ptr<PhoneRenderer> phone = PhoneRenderer::Create(error);
    if (!phone) return nullptr;
    return std::unique_ptr<WebRenderSystem>(new WebRenderSystem(canvas, std::move(phone)));
}

namespace {

// Half the phone's sides: what a phone's GPU fills at 60 frames per second with room to spare.
constexpr int kMostScenePixels = PhoneScreen::kWidth * PhoneScreen::kHeight / 4;
// Never below half the sides of the page's CSS pixels.
constexpr double kFewestOfCssPixels = 0.25;

}  // namespace

void WebRenderSystem::Render() {
    _canvas.FollowPageSize();
    int width = 0, height = 0;
    _canvas.DrawableSize(width, height);
    PixelRect view = PhoneScreen::Fit(width, height);
    double ratio = _canvas.pixelRatio();
    SceneResolutionSettings settings;
    settings.offscreen = true;
    settings.dynamic = true;
    settings.maxPixels = kMostScenePixels;
    settings.minPixels = int(double(view.width) * view.height / (ratio * ratio) * kFewestOfCssPixels);
    if (settings.minPixels != _phone->sceneResolution().minPixels) _phone->SetSceneResolution(settings);
    _phone->Draw(width, height);
}

}  // namespace wisp
