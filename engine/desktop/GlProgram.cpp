/*
 * Compiles a vertex and a fragment shader, links them into a program and remembers its uniform
 * locations. Build works on local handles and touches the members only after a successful link, so
 * a failed rebuild leaves the earlier program usable. Uniform asks the driver on the first look-up
 * of a name and answers from the map afterwards.
 */
#include "engine/desktop/GlProgram.h"

#include "engine/log/Log.h"

#include <vector>

namespace wisp {
namespace {

GLuint Compile(const char* name, GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    // GLSL wants the version line ahead of everything else but comments and blanks, so it goes in
    // as the first of the two strings.
    const char* parts[] = {kGlslVersion, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // One byte more than the reported length keeps the text terminated even when the driver
        // reports a length of 0.
        std::vector<char> text(size_t(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        Log::Error(std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_program) glDeleteProgram(_program);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader still attached to a program is only marked here; the driver frees it when the
    // program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(size_t(length) + 1, '\0');
        glGetProgramInfoLog(program, length, nullptr, text.data());
        Log::Error(std::string("shader ") + name + " does not link: " + text.data());
        glDeleteProgram(program);
        return false;
    }
    if (_program) glDeleteProgram(_program);
    _program = program;
    // Locations belong to one linked program, so those of the replaced one must not survive.
    _uniforms.clear();
    return true;
}

GLint GlProgram::Uniform(std::string_view name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    std::string key(name);  // the driver wants it terminated
    GLint location = glGetUniformLocation(_program, key.c_str());
    // A location of -1 is stored too, so a missing uniform costs one query and not one per frame.
    _uniforms.emplace(std::move(key), location);
    return location;
}

}  // namespace wisp
