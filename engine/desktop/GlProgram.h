#pragma once
// A linked GLSL program with its uniforms looked up by name once.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace wisp {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the driver's message and returns false.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    GLuint id() const { return _program; }
    void Use() const { glUseProgram(_program); }
    // -1 for uniforms the driver optimised away.
    GLint Uniform(const char* name);

private:
    GLuint _program = 0;
    std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace wisp
