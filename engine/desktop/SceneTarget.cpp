/*
 * Owns a framebuffer with a colour texture and a depth renderbuffer, and copies the colour into
 * the default framebuffer. Bind comes before the scene is drawn; Present then samples the colour
 * texture. The stored width and height are set last, once the framebuffer is complete, and zeroed
 * by Release, so a size that failed is tried again at the next Bind. The GL context must be
 * current for all of it, the destructor included.
 */
#include "engine/desktop/SceneTarget.h"

#include "engine/log/Log.h"

#include <string>

namespace wisp {
namespace {

// A triangle covering the viewport, its corners from the vertex index: no vertex buffer.
const char* kCopyVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is written as 1, so whatever alpha blending left in the scene's texture does not reach the
// window.
const char* kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

}  // namespace

SceneTarget::~SceneTarget() {
    Release();
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

void SceneTarget::Release() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colour) glDeleteTextures(1, &_colour);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    // Zeroed names keep a second Release, such as the destructor's after a failed Bind, from
    // deleting anything twice.
    _framebuffer = _colour = _depth = 0;
    _width = _height = 0;
}

bool SceneTarget::Bind(int width, int height) {
    if (width == _width && height == _height) {
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glViewport(0, 0, _width, _height);
        return true;
    }
    Release();
    // The program and the vertex array do not depend on the size, so they are made once and
    // outlive Release.
    if (!_copy.id()) {
        if (!_copy.Build("scene copy", kCopyVertex, kCopyFragment)) return false;
        glGenVertexArrays(1, &_vao);
    }
    glGenFramebuffers(1, &_framebuffer);
    glGenTextures(1, &_colour);
    glGenRenderbuffers(1, &_depth);
    glBindTexture(GL_TEXTURE_2D, _colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("the scene's offscreen framebuffer is incomplete at " + std::to_string(width) + " x " +
                   std::to_string(height));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Release();
        return false;
    }
    _width = width;
    _height = height;
    glViewport(0, 0, _width, _height);
    return true;
}

void SceneTarget::Present(const PixelRect& to) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(to.x, to.y, to.width, to.height);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    _copy.Use();
    glUniform1i(_copy.Uniform("uScene"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _colour);
    // A core profile draws only with a vertex array bound, even one without attributes.
    glBindVertexArray(_vao);
    // Vertex indices 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so corners at (-1,-1), (3,-1) and
    // (-1,3): the viewport is the part where vUv runs from 0 to 1.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace wisp
