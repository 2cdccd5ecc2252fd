#pragma once
// The render phase in the browser: the phone screen (see PhoneRenderer) on the page's canvas;
// the browser shows the frame when the frame's callback returns. The scene is drawn at a
// resolution that follows the frame rate, at most the page's CSS pixels (and half the phone's
// sides), at least half their sides; the 2D keeps the canvas's full resolution.
#include "engine/core/EngineSystem.h"
#include "engine/desktop/PhoneRenderer.h"

#include <memory>
#include <string>

namespace wisp {

class Canvas;

class WebRenderSystem final : public EngineSystem {
public:
    // Null, with the reason, when the shaders or the font cannot be set up.
    static std::unique_ptr<WebRenderSystem> Create(Canvas& canvas, std::string& error);

    void Render() override;
    // The size the scene was drawn at in the last frame.
    SceneSize sceneSize() const { return _phone->sceneSize(); }

private:
    WebRenderSystem(Canvas& canvas, std::unique_ptr<PhoneRenderer> phone) : _canvas(canvas), _phone(std::move(phone)) {}
    Canvas& _canvas;
    std::unique_ptr<PhoneRenderer> _phone;
};

}  // namespace wisp
