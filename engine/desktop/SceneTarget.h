#pragma once
// An offscreen colour and depth framebuffer the 3D scene is drawn into at its own resolution,
// then scaled up with linear filtering into the phone screen's place in the drawable. The copy
// is one textured triangle: a software rasteriser scales far faster through its shaders than
// through a framebuffer blit.
#include "engine/desktop/GlApi.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/PhoneScreen.h"

namespace wisp {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds the framebuffer at this size (storage is made anew only when the size changes) and
    // sets the viewport to all of it. False when the driver cannot make it complete.
    bool Bind(int width, int height);
    // Binds the default framebuffer again and scales what was drawn into `to` of it (blending
    // and the depth test off; the scissor, when on, applies).
    void Present(const PixelRect& to);
    int width() const { return _width; }
    int height() const { return _height; }

private:
    void Release();
    GlProgram _copy;
    GLuint _vao = 0;
    GLuint _framebuffer = 0, _colour = 0, _depth = 0;
    int _width = 0, _height = 0;
};

}  // namespace wisp
