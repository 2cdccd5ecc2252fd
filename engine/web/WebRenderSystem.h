#pragma once
// The render phase in the browser: the phone screen (see PhoneRenderer) on the page's canvas;
// the browser shows the frame when the frame's callback returns.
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

private:
    WebRenderSystem(Canvas& canvas, std::unique_ptr<PhoneRenderer> phone) : _canvas(canvas), _phone(std::move(phone)) {}
    Canvas& _canvas;
    std::unique_ptr<PhoneRenderer> _phone;
};

}  // namespace wisp
