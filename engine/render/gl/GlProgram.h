#pragma once

#include <epoxy/gl.h>

#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

// The GLSL dialects the shaders are written for. They share every line but the version and the
// default precisions, which the program puts in front of the sources.
enum class ShaderDialect {
    Glsl330Core,  // desktop OpenGL 3.3 core
    GlslEs300,    // OpenGL ES 3.0 and WebGL 2
};

// The dialect of the GL this back-end is built for.
ShaderDialect NativeShaderDialect();

// A linked vertex + fragment shader program. Each stage is the dialect's prefix followed by the
// stage's sources in order (shared snippets first). Construction throws std::runtime_error naming
// the program, with the driver's log, when either stage fails to compile or the program fails to link.
class GlProgram {
public:
    explicit GlProgram(const shaders::ProgramSources& sources, ShaderDialect dialect = NativeShaderDialect());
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
