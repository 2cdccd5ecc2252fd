/*
 * Makes a WebGL 2 context on the page's canvas, keeps the drawing buffer in step with the canvas's
 * CSS size and converts points between CSS pixels and the phone screen. FollowPageSize alone
 * writes the stored sizes, and the conversions read what it last stored, so it has to run again
 * after the page changes size. Create runs it once, so a new canvas starts with measured sizes.
 */
#include "engine/web/Canvas.h"

#include "engine/desktop/GlApi.h"
#include "engine/log/Log.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace wisp {

std::unique_ptr<Canvas> Canvas::Create(const char* selector, std::string& error) {
    std::unique_ptr<Canvas> canvas(new Canvas());
    canvas->_selector = selector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    // The scene has a depth buffer of its own (see SceneTarget); the 2D on top needs none.
    attributes.depth = false;
    attributes.stencil = false;
    // A software rasteriser pays for every sample; the desktop draws without them too.
    attributes.antialias = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector, &attributes);
    // A valid handle is positive. On this path _context is still 0, so the destructor has nothing
    // to destroy.
    if (context <= 0) {
        error = "this browser gives no WebGL 2 context";
        return nullptr;
    }
    canvas->_context = int(context);
    // glGetString below answers for the current context, so this comes first.
    emscripten_webgl_make_context_current(context);
    canvas->FollowPageSize();
    Log::Info(std::string("WebGL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return canvas;
}

Canvas::~Canvas() {
    if (_context) emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(_context));
}

void Canvas::FollowPageSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(_selector.c_str(), &cssWidth, &cssHeight);
    // A canvas without layout measures 0; at least 1 keeps the divisions by these sizes defined.
    _cssWidth = std::max(cssWidth, 1.0);
    _cssHeight = std::max(cssHeight, 1.0);
    // Past twice the CSS pixels a phone's screen shows no sharper text, and the browser's
    // compositing of a larger canvas costs frames.
    double ratio = std::min(emscripten_get_device_pixel_ratio(), kMostPixelRatio);
    int width = std::max(1, int(std::lround(_cssWidth * ratio)));
    int height = std::max(1, int(std::lround(_cssHeight * ratio)));
    // Setting a canvas's size clears it, even to the same size, so an unchanged size is left
    // alone.
    if (width != _width || height != _height) {
        _width = width;
        _height = height;
        emscripten_set_canvas_element_size(_selector.c_str(), width, height);
    }
}

void Canvas::DrawableSize(int& width, int& height) const {
    width = _width;
    height = _height;
}

Vec2 Canvas::ToPhoneScreen(float cssX, float cssY) const {
    Vec2 drawable{float(cssX * _width / _cssWidth), float(cssY * _height / _cssHeight)};
    return PhoneScreen::FromDrawable(drawable, PhoneScreen::Fit(_width, _height), _height);
}

// The y axis turns over here: in a buffer 1600 high shown at 800 CSS pixels, yUp 400 gives (1600 -
// 400) * 800 / 1600 = 600 from the top.
Vec2 Canvas::FromPhoneScreen(Vec2 point) const {
    PixelRect view = PhoneScreen::Fit(_width, _height);
    float x = float(view.x) + point.x * float(view.width) / float(PhoneScreen::kWidth);
    float yUp = float(view.y) + point.y * float(view.height) / float(PhoneScreen::kHeight);
    return {float(x * _cssWidth / _width), float((float(_height) - yUp) * _cssHeight / _height)};
}

}  // namespace wisp
