#pragma once

#include <epoxy/gl.h>

namespace engine::gl {

// A linked vertex + fragment shader program. Construction throws std::runtime_error with the
// driver's log when either stage fails to compile or the program fails to link.
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(m_program); }
    // -1 for a uniform the program does not have (setting it is then a no-op in GL).
    GLint Uniform(const char* name) const { return glGetUniformLocation(m_program, name); }

private:
    GLuint m_program = 0;
};

}  // namespace engine::gl
