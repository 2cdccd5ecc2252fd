#include "engine/web/WebRenderSystem.h"

#include "engine/web/Canvas.h"

#include <algorithm>

namespace wisp {

std::unique_ptr<WebRenderSystem> WebRenderSystem::Create(Canvas& canvas, std::string& error) {
    std::unique_ptr<PhoneRenderer> phone = PhoneRenderer::Create(error);
    if (!phone) return nullptr;
    return std::unique_ptr<WebRenderSystem>(new WebRenderSystem(canvas, std::move(phone)));
}

namespace {

// The scene gets at most the page's CSS pixels (a high-density screen's extra pixels go to the
// text and the buttons), and no more than half the phone's sides in a large window.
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
    double cssPixels = double(view.width) * view.height / (ratio * ratio);
    settings.maxPixels = std::min(kMostScenePixels, int(cssPixels));
    settings.minPixels = int(cssPixels * kFewestOfCssPixels);
    if (settings.minPixels != _phone->sceneResolution().minPixels) _phone->SetSceneResolution(settings);
    _phone->Draw(width, height);
}

}  // namespace wisp
