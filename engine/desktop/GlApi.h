#pragma once
// The OpenGL entry points the renderer draws with: OpenGL 3.3 core through libepoxy on the
// desktop, OpenGL ES 3.0 (WebGL 2) in the browser. Shaders are written in the common subset
// of GLSL 3.30 and GLSL ES 3.00; GlProgram puts kGlslVersion in front of each.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
inline constexpr const char* kGlslVersion = "#version 300 es\nprecision highp float;\n";
#else
#include <epoxy/gl.h>
inline constexpr const char* kGlslVersion = "#version 330 core\n";
#endif
