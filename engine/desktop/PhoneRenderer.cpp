#include "engine/desktop/PhoneRenderer.h"

#include "engine/core/Engine.h"
#include "engine/desktop/GlApi.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/ui/UISystem.h"

namespace wisp {
namespace {

// What shows while no camera is in the scene.
constexpr Color kNoCameraColor{0.19f, 0.30f, 0.47f, 1};

// Dark bars beside the phone screen where the drawable does not match its proportions.
void ClearBars(const PixelRect& view, int dw, int dh) {
    if (view.width == dw && view.height == dh) return;
    glClearColor(0.04f, 0.04f, 0.05f, 1);
    auto clear = [](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0) return;
        glScissor(x, y, w, h);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    clear(0, 0, view.x, dh);
    clear(view.x + view.width, 0, dw - view.x - view.width, dh);
    clear(view.x, 0, view.width, view.y);
    clear(view.x, view.y + view.height, view.width, dh - view.y - view.height);
}

}  // namespace

std::unique_ptr<PhoneRenderer> PhoneRenderer::Create(std::string& error) {
    std::unique_ptr<Font> font = Font::Load(Font::DefaultPath(), error);
    if (!font) return nullptr;
    std::unique_ptr<PhoneRenderer> renderer(new PhoneRenderer(std::move(font)));
    if (!renderer->_scene.Init() || !renderer->_batch.Init(renderer->_textures.white())) {
        error = "the shaders do not build on this driver (see the log)";
        return nullptr;
    }
    // The game sees the phone's screen, whatever the window's size.
    Device::Get().SetScreenSize(PhoneScreen::kWidth, PhoneScreen::kHeight);
    return renderer;
}

PhoneRenderer::PhoneRenderer(std::unique_ptr<Font> font)
    : _font(std::move(font)), _scene(_meshes, _textures), _ui(_batch, _textures, *_font), _ads(*_font), _keyboard(*_font) {}

PixelRect PhoneRenderer::Draw(int dw, int dh) {
    Engine& engine = Engine::Get();
    PixelRect view = PhoneScreen::Fit(dw, dh);

    // Kept every frame: a device installed later would come with another size.
    Device::Get().SetScreenSize(PhoneScreen::kWidth, PhoneScreen::kHeight);

    // Only the phone screen's pixels are cleared and drawn; the bars get their own colour.
    glEnable(GL_SCISSOR_TEST);
    ClearBars(view, dw, dh);

    Camera* camera = Camera::main();
    Color clear = camera ? camera->clearColor : kNoCameraColor;
    _sceneSize = _resolution.Next(view.width, view.height, engine.time().unscaledDeltaTime);
    bool offscreen = _resolution.settings().offscreen;
    if (offscreen && !_target.Bind(_sceneSize.width, _sceneSize.height)) {
        SceneResolutionSettings direct = _resolution.settings();
        direct.offscreen = false;
        _resolution.Configure(direct);
        _sceneSize = {view.width, view.height};
        offscreen = false;
    }
    if (offscreen) {
        glScissor(0, 0, _sceneSize.width, _sceneSize.height);
    } else {
        glViewport(view.x, view.y, view.width, view.height);
        glScissor(view.x, view.y, view.width, view.height);
    }
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) {
        camera->aspect = float(PhoneScreen::kWidth) / float(PhoneScreen::kHeight);
        _scene.Draw(engine, *camera, _sceneSize.height);
    }
    if (offscreen) {
        glScissor(view.x, view.y, view.width, view.height);
        _target.Present(view);
    }

    // 2D on top, in phone screen pixels.
    Vec2 screen{float(PhoneScreen::kWidth), float(PhoneScreen::kHeight)};
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _batch.Begin(screen);
    if (UISystem* ui = UISystem::Find()) _ui.Draw(ui->BuildDrawList());
    if (const OnScreenKeyboard* keyboard = KeyboardOverlayView::Visible())
        _keyboard.Draw(_batch, *keyboard, screen, engine.time().unscaledTime);
    if (LocalAdNetwork* ads = AdOverlayView::Network()) _ads.Draw(_batch, ads->overlay(), screen);
    _batch.End();
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    // Free the GPU copies of assets that are gone, now and then.
    if (++_frames % 600 == 0) {
        _meshes.Sweep();
        _textures.Sweep();
    }
    return view;
}

}  // namespace wisp
