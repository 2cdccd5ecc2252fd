#pragma once
// A linked GLSL program with its uniforms looked up by name once: later look-ups by the
// same name neither ask the driver nor allocate.
#include "engine/desktop/GlApi.h"

#include <functional>
#include <string>
#include <string_view>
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
    GLint Uniform(std::string_view name);

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    GLuint _program = 0;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> _uniforms;
};

}  // namespace wisp
